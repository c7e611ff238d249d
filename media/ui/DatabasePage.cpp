/*
 * Shows the WAV files of the "database" data folder in a list and, for the selected file, its
 * analysed voice indicators and the details coded in its file name. The constructor creates named
 * labels that label() later finds by object name. PageMediathequeChange refills the list. Each
 * change of the current row runs FileListBoxDBChange: it shows a wait notice, DoComputeInfoOn
 * analyses the file and fills the indicator labels, and UpdateInfo decodes the file name into the
 * info labels. UpdateOptions sets the wait text in the current language and blanks every label.
 */
#include "DatabasePage.h"

#include "analysis/AnalysisState.h"
#include "audio/WavFolder.h"
#include "core/NumberFormat.h"
#include "media/DatabaseStatistics.h"
#include "media/RecordingName.h"
#include "patient/SelfAssessment.h"
#include "shell/DataFolders.h"
#include "shell/ProgramState.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

namespace tiravel {

namespace {

// Position k matches entry k of values.inOrder() and the text kTextFirstIndicator + k.
constexpr const char* kIndicatorLabels[] = {"LabelAttack", "LabelJitter", "LabelShimmer", "LabelNoise",
    "LabelHarmonics"};
constexpr const char* kInfoLabels[] = {"LabelName", "LabelPatho", "LabelGender", "LabelAge", "LabelMisc",
    "LabelAutoeval"};

QString utf8(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string ageText(std::int32_t age, Language language)
{
    // For example, age 42 in English gives "42 years old".
    const TriText suffix = {" ans", " years old", " años"};
    return std::to_string(age) + suffix.in(language);
}

std::string miscText(const RecordingName& name, Language language)
{
    const TriText siren = {"Sirène ", "Siren ", "Sirena "};
    const TriText before = {"avant rééducation", "before therapy", "antes de la terapia"};
    const TriText after = {"après rééducation", "after therapy", "después de la terapia"};
    std::string text = name.siren ? siren.in(language) : "";
    if (name.beforeTherapy)
        text += before.in(language);
    if (name.afterTherapy)
        text += after.in(language);
    return text;
}

// A linear search. An unknown code yields an empty string, so the pathology label shows blank.
std::string pathologyLabel(const VoiceDisorderTable& table, std::int32_t code)
{
    for (const VoiceDisorder& entry : table.entries())
        if (entry.code == code)
            return entry.label;
    return {};
}

} // namespace

QString indicatorLabelText(int indicator, double value, Language language)
{
    return QString::fromUtf8(languageText(kTextFirstIndicator + indicator, language)) + ": "
        + utf8(fixedText(value, 1, 2));
}

// The count comes first, then the suffix in the chosen language, for example "3 indicator(s) > 1".
QString indicatorCountText(const IndicatorValues& values, Language language)
{
    const TriText suffix = {" indicateurs > 1", " indicator(s) > 1", " indicadore(s) > 1"};
    return QString::number(indicatorsAboveOne(values)) + QString::fromUtf8(suffix.in(language));
}

DatabasePage::DatabasePage(const WindowContext& context, std::string& lastPlayedFile, QWidget* parent)
    : QWidget(parent)
    , context_(context)
    , lastPlayedFile_(lastPlayedFile)
    , fileList_(new QListWidget(this))
    , labelFolder_(new QLabel(this))
    , labelWait_(new QLabel(this))
{
    // label() finds widgets by these object names, so renaming one here makes the matching lookup
    // throw.
    setObjectName("PageDatabase");
    fileList_->setObjectName("FileListBoxDB");
    labelFolder_->setObjectName("LabelDBDir");
    labelWait_->setObjectName("LabelWait");
    labelWait_->setStyleSheet("color: #c00000; font-weight: bold;");
    labelWait_->hide();

    // The rows are the six info labels (0–5), a 12-pixel spacer (6), the five indicators (7–11),
    // the count (12) and the wait notice (13). Row 14 takes all extra height, which keeps the rows
    // packed at the top.
    auto* info = new QGridLayout;
    int row = 0;
    for (const char* name : kInfoLabels) {
        auto* label = new QLabel(this);
        label->setObjectName(name);
        label->setWordWrap(true);
        info->addWidget(label, row++, 0);
    }
    info->setRowMinimumHeight(row++, 12);
    for (const char* name : kIndicatorLabels) {
        auto* label = new QLabel(this);
        label->setObjectName(name);
        info->addWidget(label, row++, 0);
    }
    auto* count = new QLabel(this);
    count->setObjectName("LabelIndicators");
    count->setStyleSheet("font-weight: bold;");
    info->addWidget(count, row++, 0);
    info->addWidget(labelWait_, row++, 0);
    info->setRowStretch(row, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(labelFolder_);
    left->addWidget(fileList_, 1);
    auto* layout = new QHBoxLayout(this);
    // The file list gets two fifths of the width and the info column three fifths.
    layout->addLayout(left, 2);
    layout->addLayout(info, 3);

    // Each selection change analyses a file at once on this thread.
    connect(fileList_, &QListWidget::currentRowChanged, this, [this] { FileListBoxDBChange(); });
    UpdateOptions();
}

Language DatabasePage::language() const
{
    return context_.state.language();
}

// Throws std::logic_error when no child QLabel has the name. Every name used in this file is
// created in the constructor.
QLabel& DatabasePage::label(const char* name) const
{
    auto* found = findChild<QLabel*>(name);
    if (found == nullptr)
        throw std::logic_error(std::string("no label ") + name);
    return *found;
}

bool DatabasePage::waitShown() const
{
    // This reads the page's own show/hide flag, so it stays true during a computation even if the
    // page itself is not on screen.
    return labelWait_->isVisibleTo(this);
}

void DatabasePage::UpdateOptions()
{
    const TriText wait = {"Calcul en cours...", "Computing...", "Cálculo en curso..."};
    labelWait_->setText(QString::fromUtf8(wait.in(language())));
    for (const char* name : kInfoLabels)
        label(name).clear();
    for (const char* name : kIndicatorLabels)
        label(name).clear();
    label("LabelIndicators").clear();
}

void DatabasePage::PageMediathequeChange()
{
    const std::filesystem::path folder = context_.folders.path("database");
    labelFolder_->setText(QString::fromStdString(folder.string()));
    // Without the blocker, clear() and each addItem could emit currentRowChanged and start an
    // analysis. The blocker lifts when it goes out of scope.
    const QSignalBlocker quiet(fileList_);
    fileList_->clear();
    for (const std::string& name : wavFileNames(folder))
        fileList_->addItem(QString::fromStdString(name));
}

// Returns an empty path when the row has no item.
std::string DatabasePage::pathOf(int index) const
{
    const QListWidgetItem* item = fileList_->item(index);
    if (item == nullptr)
        return {};
    return (context_.folders.path("database") / item->text().toStdString()).string();
}

void DatabasePage::FileListBoxDBChange()
{
    // currentRow() is -1 when nothing is selected, for example after the list is cleared.
    const int index = fileList_->currentRow();
    if (index < 0)
        return;
    labelWait_->show();
    // The analysis blocks the event loop, so the notice must be painted now or it would never
    // appear.
    labelWait_->repaint();
    DoComputeInfoOn(index);
    UpdateInfo(index);
    labelWait_->hide();
}

void DatabasePage::DoComputeInfoOn(int index)
{
    const std::string path = pathOf(index);
    if (path.empty())
        return;
    // This writes through the reference, so the caller's string now holds the selected file.
    lastPlayedFile_ = path;
    auto state = std::make_unique<AnalysisState>();
    const RecordingAnalysis analysis = analyseRecording(*state, path, context_.errors);
    const IndicatorValues& values = analysis.statistics.whole;
    const auto inOrder = values.inOrder();
    // When the recording could not be loaded, each indicator label is cleared instead of showing
    // stale values.
    for (int k = 0; k < 5; ++k) {
        QLabel& shown = label(kIndicatorLabels[k]);
        if (analysis.statistics.loaded)
            shown.setText(indicatorLabelText(k, inOrder[static_cast<std::size_t>(k)], language()));
        else
            shown.clear();
    }
    label("LabelIndicators").setText(analysis.statistics.loaded ? indicatorCountText(values, language()) : "");
}

void DatabasePage::UpdateInfo(int index)
{
    const QListWidgetItem* item = fileList_->item(index);
    if (item == nullptr)
        return;
    const std::string fileName = item->text().toStdString();
    const RecordingName name = readRecordingName(fileName);
    // The displayed name is the first five characters of the file name.
    label("LabelName").setText(item->text().left(5));
    label("LabelPatho").setText(
        utf8(pathologyLabel(context_.state.referenceFiles.voiceDisorders, name.pathologyCode)).trimmed());
    label("LabelGender").setText(utf8(categoryName(name.voiceCategory, language())));
    label("LabelAge").setText(utf8(ageText(name.age, language())));
    label("LabelMisc").setText(utf8(miscText(name, language())));
    QString autoEvaluation;
    // An auto-evaluation of 5 or more takes precedence. Otherwise a handicap index of 1 or more is
    // shown, and if neither applies the label stays empty.
    if (name.autoEvaluation >= 5)
        autoEvaluation = utf8(bandText(name.autoEvaluation, language()));
    else if (name.handicapIndex >= 1)
        autoEvaluation = "Handicap index " + QString::number(name.handicapIndex);
    label("LabelAutoeval").setText(autoEvaluation);
}

} // namespace tiravel
