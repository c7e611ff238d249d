#pragma once

#include "core/LanguageTexts.h"
#include "media/DatabaseStatistics.h"
#include "media/StatisticsTable.h"
#include "shell/ui/WindowContext.h"

#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QEvent;
class QTabWidget;
class QTableWidget;
class QTimer;

namespace tiravel {

class PaintBox;

// The "Statistiques" page of the media library: the five voice indicators
// of every recording of a folder in a table, computed on the machine's
// cores while the window stays responsive, saved and read as a CSV file,
// and four views over the table: the F0 distribution, the correlation of
// two measures, the statistics of each indicator and the long-term spectra.
class StatisticsPage final : public QWidget {
public:
    // The dialogs that choose a folder and a CSV file (to read, or to write
    // when saving); tests give their own.
    using FolderChooser = std::function<std::optional<std::filesystem::path>(QWidget& parent)>;
    using CsvChooser = std::function<std::optional<std::filesystem::path>(QWidget& parent, bool saving)>;

    StatisticsPage(const WindowContext& context, std::string& lastPlayedFile, QWidget* parent = nullptr);
    ~StatisticsPage() override;

    void setChoosers(FolderChooser folder, CsvChooser csv);

    // Texts of the current language, the classification list, the
    // selection flags and the long-term store emptied.
    void UpdateOptions();
    // The page is opened: the statistics folder and its table.
    void PageMediathequeChange();
    void DirectoryListStatChange(const std::filesystem::path& folder);
    void UpdateFileListBoxStats();
    void FileListBoxStatsChange();
    void DoComputeStatsOn(int index);

    void sbDirectoryClick();
    void sbComputeAllClick();
    void sbSaveDataClick();
    void sbReadDataClick();
    void sbMatrixClick();
    void sbRedrawClick();
    // Takes the files the workers finished; ends the run when all are in.
    void TimerComputeTimer();
    // Blinks the wait label while a computation runs.
    void TimerBlinkTimer();
    // Redraws the view of the current statistics tab.
    void redrawView();

    const StatisticsTable& table() const { return table_; }
    const std::filesystem::path& folder() const { return folder_; }
    bool computing() const;
    int storedCurves() const;
    QTableWidget& StringData() const { return *stringData_; }
    QListWidget& FileListBoxStats() const { return *fileList_; }
    QPushButton& sbComputeAll() const { return *sbComputeAll_; }
    QTabWidget& PageStats() const { return *pageStats_; }
    QLabel& LabelWait() const { return *labelWait_; }
    QLabel& LabelIndicators() const { return *labelIndicators_; }
    // A control of the page by its object name.
    template <class Widget>
    Widget& control(const char* name) const
    {
        auto* found = findChild<Widget*>(name);
        if (found == nullptr)
            throw std::logic_error(std::string("no control ") + name);
        return *found;
    }

protected:
    // A view is redrawn at its new size when its paint box is resized.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Controls;

    Language language() const;
    QString text(const TriText& text) const;
    void buildTable(QWidget& page);
    void buildF0(QWidget& page);
    void buildCorrelation(QWidget& page);
    void buildIndicators(QWidget& page);
    void buildLongTerm(QWidget& page);
    void setTexts();
    void showTable();
    // A table read from a CSV file holds other rows than the folder's list:
    // computing a file of the list starts again from the list's table.
    void tableOfTheList();
    void showRow(int row);
    void showIndicatorLabels(const RecordingStatistics& recording);
    void takeRecording(int index, const RecordingAnalysis& analysis);
    void finishComputeAll();
    void drawF0();
    void drawCorrelation();
    void drawIndicators();
    void drawLongTerm();

    const WindowContext& context_;
    std::string& lastPlayedFile_;
    FolderChooser chooseFolder_;
    CsvChooser chooseCsv_;
    std::filesystem::path folder_;
    StatisticsTable table_;
    std::unique_ptr<LongTermSpectra> longTerm_;
    FolderStatistics run_;
    std::unique_ptr<Controls> c_;
    QListWidget* fileList_;
    QTableWidget* stringData_;
    QPushButton* sbComputeAll_;
    QTabWidget* pageStats_;
    QLabel* labelWait_;
    QLabel* labelIndicators_;
    QTimer* timerCompute_;
    QTimer* timerBlink_;
};

} // namespace tiravel
