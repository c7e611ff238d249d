#pragma once

#include "core/LanguageTexts.h"
#include "shell/ui/WindowContext.h"

#include <QWidget>

#include <string>

class QLabel;
class QListWidget;

namespace tiravel {

struct IndicatorValues;

// The "Base de données" page of the media library: the recordings of the
// database folder, one at a time, with the patient data coded in the
// file's name and its five voice indicators. Selecting a recording makes
// it the library's last played file, so that the spectrum button opens it.
class DatabasePage final : public QWidget {
public:
    DatabasePage(const WindowContext& context, std::string& lastPlayedFile, QWidget* parent = nullptr);

    // Texts of the current language; the labels are emptied.
    void UpdateOptions();
    // The page is opened: the list shows the database folder again.
    void PageMediathequeChange();
    void FileListBoxDBChange();
    // Analyses recording index of the list and shows its indicators.
    void DoComputeInfoOn(int index);
    // Shows what the name of recording index says.
    void UpdateInfo(int index);

    QListWidget& FileListBoxDB() const { return *fileList_; }
    QLabel& label(const char* name) const;
    bool waitShown() const;

private:
    Language language() const;
    std::string pathOf(int index) const;

    const WindowContext& context_;
    std::string& lastPlayedFile_;
    QListWidget* fileList_;
    QLabel* labelFolder_;
    QLabel* labelWait_;
};

// The five indicator labels' texts and the count line, shared with the
// statistics page: "Altération attaque: 0.62" ... "2 indicateurs > 1".
QString indicatorLabelText(int indicator, double value, Language language);
QString indicatorCountText(const IndicatorValues& values, Language language);

} // namespace tiravel
