/*
 * Builds the media library sounds window: one tab per SoundTab, with buttons taken from the
 * soundButtons() table and grouped by their group text, two tabs with a read-only comments memo,
 * and the database and statistics pages. A sound button plays its file from the media folder and
 * stores its name in lastPlayedFile_, which both pages receive by reference; commented sounds also
 * fill their memo. The constructor builds the widgets, and FormCreate later sets every text in the
 * current language and asks both pages to update. The spectrum button closes the window and opens
 * the last played file in the spectrum window.
 */
#include "TFormSoundBiblio.h"

#include "DatabasePage.h"
#include "StatisticsPage.h"

#include "evaluation/spectrum/LiveIndicators.h"
#include "platform/SoundPlayer.h"
#include "shell/DataFolders.h"
#include "shell/ui/Navigator.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace tiravel {

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 900;
constexpr int kHeight = 620;
constexpr int kGroupColumns = 3;
constexpr int kCommentedGroupColumns = 2;  // beside the memo
// Half period of the wait label's blinking: the colour switches every 500 ms, so one red-yellow
// cycle lasts one second.
constexpr int kWaitTickMs = 500;

constexpr TriText kComments {"Commentaires", "Comments", "Comentarios"};
constexpr TriText kSpectre {"Spectre du son", "Sound spectrum", "Espectro del sonido"};
constexpr TriText kSpectreHint {"Analyse le dernier son écouté sur le spectre temps réel",
    "Analyses the last sound played on the real-time spectrum", "Analiza el último sonido escuchado en el espectro"};
constexpr TriText kWait {"Calcul en cours, patientez...", "Computing, please wait...", "Calculando, espere..."};
// The sounds are the program's own: the window says so where they are played.
constexpr TriText
    kSynthetic {"Sons de synthèse produits par TIRAVEL, remplaçables par vos propres enregistrements (voir l'aide).",
        "Synthetic sounds made by TIRAVEL; you may replace them with your own recordings (see the help).",
        "Sonidos sintéticos generados por TIRAVEL; puede reemplazarlos por sus propias grabaciones (ver la ayuda)."};

// The position of each tab must equal its SoundTab value, because PageControlChange and
// sbSpectreClick compare tab indexes with static_cast<int>(SoundTab).
constexpr std::array<SoundTab, kSoundTabCount> kTabs {SoundTab::Normal, SoundTab::Trained, SoundTab::Speech,
    SoundTab::SoundsNoises, SoundTab::Altered, SoundTab::Pathological, SoundTab::Database, SoundTab::Statistics};

// Group texts are matched by their French text only, so two groups with the same French caption
// are treated as one.
bool sameText(const TriText& a, const TriText& b)
{
    return std::string(a.french) == b.french;
}

// The groups of a tab, in the order of their first button.
std::vector<TriText> groupsOf(SoundTab tab)
{
    // Collects each group once, in the order of its first button in soundButtons().
    std::vector<TriText> groups;
    for (const SoundButton& b : soundButtons())
        if (b.tab == tab
            && std::none_of(groups.begin(), groups.end(), [&](const TriText& g) { return sameText(g, b.group); }))
            groups.push_back(b.group);
    return groups;
}

} // namespace

TFormSoundBiblio::TFormSoundBiblio(const WindowContext& context)
    : TiravelWindow(context, "FormSoundBiblio")
    , pages_(new QTabWidget(this))
    , labelSynthetic_(new QLabel(this))
    , labelWait_(new QLabel(this))
    , sbSpectre_(new QPushButton(this))
    , sbQuit_(new QPushButton(this))
    , timerWait_(new QTimer(this))
{
    // The object names set here and below are the names by which the window's controls can be
    // found with findChild.
    pages_->setObjectName("PageControl");
    for (SoundTab tab : kTabs) {
        QWidget* page = nullptr;
        // The Altered and Pathological pages store their memo through the reference parameter,
        // into memoAlter_ and memoPatho_.
        if (tab == SoundTab::Altered)
            page = buildCommentedPage(tab, memoAlter_);
        else if (tab == SoundTab::Pathological)
            page = buildCommentedPage(tab, memoPatho_);
        else if (tab == SoundTab::Database)
            page = pageDatabase_ = new DatabasePage(context, lastPlayedFile_);
        else if (tab == SoundTab::Statistics)
            page = pageStatistics_ = new StatisticsPage(context, lastPlayedFile_);
        else
            page = buildSoundPage(tab);
        // Tabs are added without captions; FormCreate sets them in the current language.
        pages_->addTab(page, QString());
    }
    // Both pointers are set in the loop, because kTabs contains Database and Statistics.
    pageDatabase_->setObjectName("TabDataBase");
    pageStatistics_->setObjectName("TabStatistiques");
    // Connected after all tabs are added, so the currentChanged that QTabWidget emits when the
    // first tab is added does not reach the handler.
    connect(pages_, &QTabWidget::currentChanged, this, &TFormSoundBiblio::PageControlChange);

    labelSynthetic_->setObjectName("LabelSynthetic");
    labelSynthetic_->setWordWrap(true);
    labelWait_->setObjectName("LabelWait");
    // Without an auto-filled background, the Window colour that TimerWaitTimer sets in the palette
    // would not show.
    labelWait_->setAutoFillBackground(true);
    labelWait_->hide();
    sbSpectre_->setObjectName("sbSpectre");
    sbQuit_->setObjectName("sbQuit");
    // With autoDefault off, pressing Enter does not click the focused button, so it neither opens
    // the spectrum nor closes the window.
    for (QPushButton* b : {sbSpectre_, sbQuit_})
        b->setAutoDefault(false);
    connect(sbSpectre_, &QPushButton::clicked, this, &TFormSoundBiblio::sbSpectreClick);
    connect(sbQuit_, &QPushButton::clicked, this, &TFormSoundBiblio::sbQuitClick);
    timerWait_->setObjectName("TimerWait");
    timerWait_->setInterval(kWaitTickMs);
    connect(timerWait_, &QTimer::timeout, this, &TFormSoundBiblio::TimerWaitTimer);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(labelWait_);
    bottom->addWidget(labelSynthetic_, 1);
    bottom->addWidget(sbSpectre_);
    bottom->addWidget(sbQuit_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    layout->addLayout(bottom);
    resize(kWidth, kHeight);
}

QGroupBox* TFormSoundBiblio::buildGroup(SoundTab tab, const TriText& group, int columns)
{
    auto* box = new QGroupBox;
    // The name joins "Group" and the English text with its spaces removed, so a group "Voice
    // types" would be named "GroupVoicetypes".
    box->setObjectName(QString("Group") + QString::fromUtf8(group.english).remove(' '));
    // Kept so that FormCreate can title each box in the current language.
    groups_[box] = group;
    auto* grid = new QGridLayout(box);
    int index = 0;
    for (const SoundButton& b : soundButtons()) {
        // A button belongs to this box when its tab matches and its group has the same French
        // text.
        if (b.tab != tab || !sameText(b.group, group))
            continue;
        auto* button = new QPushButton(box);
        button->setObjectName(b.name);
        button->setAutoDefault(false);
        button->setMinimumHeight(32);
        const std::string name = b.name;
        // The name is captured by value, so the slot keeps its own copy of the string after the
        // loop ends.
        connect(button, &QPushButton::clicked, this, [this, name] { soundClick(name); });
        // A second button with the same name would replace the first one in this map.
        buttons_[name] = button;
        // Buttons fill the grid row by row: with 3 columns, index 4 goes to row 1, column 1.
        grid->addWidget(button, index / columns, index % columns);
        ++index;
    }
    return box;
}

// The groups of a tab of sounds in two columns.
QWidget* TFormSoundBiblio::buildSoundPage(SoundTab tab)
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    int index = 0;
    for (const TriText& group : groupsOf(tab)) {
        // Groups are placed two per row: index 2 starts row 1 in column 0.
        grid->addWidget(buildGroup(tab, group, kGroupColumns), index / 2, index % 2);
        ++index;
    }
    // A stretch row below the last group keeps the groups at the top of the page.
    grid->setRowStretch(grid->rowCount(), 1);
    return page;
}

// The buttons of a tab of commented voices beside the memo of comments.
QWidget* TFormSoundBiblio::buildCommentedPage(SoundTab tab, QPlainTextEdit*& memo)
{
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    auto* buttons = new QVBoxLayout;
    for (const TriText& group : groupsOf(tab))
        buttons->addWidget(buildGroup(tab, group, kCommentedGroupColumns));
    buttons->addStretch();
    // Buttons and comments share the width in a ratio of 3 to 2.
    layout->addLayout(buttons, 3);
    auto* comments = new QGroupBox;
    comments->setObjectName(tab == SoundTab::Altered ? "GroupCommentsAlter" : "GroupCommentsPatho");
    // Slot 0 holds the Altered comments box and slot 1 the Pathological one.
    commentGroups_[tab == SoundTab::Altered ? 0 : 1] = comments;
    memo = new QPlainTextEdit(comments);
    memo->setObjectName(tab == SoundTab::Altered ? "MemoAlter" : "MemoPatho");
    memo->setReadOnly(true);
    QFont font = memo->font();
    // The comments are shown two points larger than the default font.
    font.setPointSize(font.pointSize() + 2);
    memo->setFont(font);
    auto* commentLayout = new QVBoxLayout(comments);
    commentLayout->addWidget(memo);
    layout->addWidget(comments, 2);
    return page;
}

void TFormSoundBiblio::FormCreate()
{
    const QString caption = text3("Sons de la médiathèque", "Media library sounds", "Sonidos de la mediateca");
    setWindowTitle(caption);
    for (std::size_t i = 0; i < kTabs.size(); ++i)
        pages_->setTabText(static_cast<int>(i), text3(soundTabCaption(kTabs[i])));
    for (const SoundButton& b : soundButtons()) {
        // at throws if a button of soundButtons() has no widget, that is, if its tab is not one
        // built with buttons.
        QPushButton* shown = buttons_.at(b.name);
        shown->setText(text3(b.caption));
        shown->setToolTip(QString::fromUtf8(b.file));
    }
    for (const auto& [box, group] : groups_)
        box->setTitle(text3(group));
    for (QGroupBox* box : commentGroups_)
        box->setTitle(text3(kComments));
    labelSynthetic_->setText(text3(kSynthetic));
    labelWait_->setText(text3(kWait));
    sbSpectre_->setText(text3(kSpectre));
    sbSpectre_->setToolTip(text3(kSpectreHint));
    sbQuit_->setText(languageText(kTextClose));
    sbQuit_->setToolTip(languageText(kTextCloseHint));
    // Each page sets its own texts and lists in the new language.
    pageDatabase_->UpdateOptions();
    pageStatistics_->UpdateOptions();
}

// Opening the database or the statistics page shows its folder afresh.
void TFormSoundBiblio::PageControlChange(int index)
{
    // The tab index is compared with the enumerator, which kTabs keeps equal to the tab's
    // position.
    if (index == static_cast<int>(SoundTab::Database))
        pageDatabase_->PageMediathequeChange();
    else if (index == static_cast<int>(SoundTab::Statistics))
        pageStatistics_->PageMediathequeChange();
}

QPushButton* TFormSoundBiblio::button(const std::string& name) const
{
    const auto found = buttons_.find(name);
    // An unknown name gives a null pointer instead of an exception.
    return found == buttons_.end() ? nullptr : found->second;
}

void TFormSoundBiblio::soundClick(const std::string& buttonName)
{
    const SoundButton* b = soundButton(buttonName);
    // A name that is not in the sound table is ignored.
    if (!b)
        return;
    playFile(b->file);
    if (b->commented()) {
        // commentLines gives three lines in the current language, and memoSelector chooses which
        // memo receives them.
        const auto lines = commentLines(*b, language());
        AddComment(memoSelector(*b), lines[0], lines[1], lines[2]);
    }
}

// The media folder becomes the current folder (a missing one is reported as
// an installation problem); the file is remembered and played, replacing any
// sound playing. A missing file plays nothing.
void TFormSoundBiblio::playFile(const std::string& fileName)
{
    if (!context().folders.enterMediaLibraryFolder())
        return;
    // The name is remembered even when the file is missing, so the spectrum button still uses it.
    lastPlayedFile_ = fileName;
    const fs::path path = context().folders.path("mediatheque") / fileName;
    std::error_code error;
    // The error_code overload makes an unreadable path count as "not a file": playback stops and
    // nothing is thrown.
    if (fs::is_regular_file(path, error))
        context().soundPlayer.playAsync(path.string());
    else
        context().soundPlayer.stop();
}

void TFormSoundBiblio::AddComment(int memo, const std::string& line1, const std::string& line2,
    const std::string& line3)
{
    // Only memo numbers 2 (Altered) and 3 (Pathological) exist; any other number does nothing.
    QPlainTextEdit* target = memo == 2 ? memoAlter_ : memo == 3 ? memoPatho_ : nullptr;
    if (!target)
        return;
    // The previous comment is replaced, and each of the three strings becomes one line.
    target->clear();
    for (const std::string* line : {&line1, &line2, &line3})
        target->appendPlainText(QString::fromStdString(*line));
}

void TFormSoundBiblio::sbSpectreClick()
{
    context().soundPlayer.stop();
    // Lets pending events run after the sound stops and before the window closes.
    QCoreApplication::processEvents();
    // From the sounds and noises tab, the spectrum opens on the time tab; from any other tab, it
    // opens on the indicators tab.
    const bool soundsTab = pages_->currentIndex() == static_cast<int>(SoundTab::SoundsNoises);
    const fs::path chosen = fs::path(lastPlayedFile_);
    // An absolute name is used as it is; a relative name, as stored by playFile, is resolved under
    // the media folder.
    const fs::path path = chosen.is_absolute() ? chosen : context().folders.path("mediatheque") / chosen;
    // The path is computed before the window closes, then the sound file window opens with it.
    close();
    context().navigator.openSoundFile(path.string(), soundsTab ? kTabTime : kTabIndicators);
}

void TFormSoundBiblio::sbQuitClick()
{
    context().soundPlayer.stop();
    close();
}

void TFormSoundBiblio::reject()
{
    // Closing with Escape or by rejection also stops the sound before the dialog closes.
    context().soundPlayer.stop();
    TiravelWindow::reject();
}

void TFormSoundBiblio::TimerWaitTimer()
{
    // The colour alternates on every tick: red, then yellow.
    waitRed_ = !waitRed_;
    QPalette palette = labelWait_->palette();
    palette.setColor(QPalette::Window, waitRed_ ? Qt::red : Qt::yellow);
    labelWait_->setPalette(palette);
}

} // namespace tiravel
