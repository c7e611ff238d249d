/*
 * Provides the test fixtures. Installation makes a temporary folder the current one and fills it
 * with a data folder and a settings file. RecordingPresenter records each modal showing together
 * with the program state at that moment. ProgramUnderTest connects scripted audio, a clock and
 * players to a Program and runs createWindows. Because the installation and settings are prepared
 * before the Program is built, and the presenter's callbacks are set before start-up, even the
 * windows shown during start-up are recorded with their state.
 */
#include "UiTestSupport.h"

#include "shell/ui/TFormStart.h"

#include <QDialog>
#include <QLabel>
#include <QMessageBox>

#include <fstream>

namespace tiravel::test {

namespace {

const char* const kDataSubFolders[] = {"html", "html_en", "html_sp", "video", "piano", "mediatheque", "mes patients",
    "my patients", "mis pacientes", "reference", "stats", "database"};

// Returns an empty text when the dialog has no label of that name, as with message boxes.
QString labelText(const QDialog& window, const char* name)
{
    const auto* label = window.findChild<QLabel*>(QString::fromLatin1(name));
    return label != nullptr ? label->text() : QString();
}

} // namespace

void RecordingPresenter::showModal(QDialog& window)
{
    // The tool mode and start-window visibility are read through the fixture's callbacks at the
    // moment the window is shown.
    Shown shown{window.objectName(), window.windowTitle(), labelText(window, "LabelError1"),
        labelText(window, "LabelError2"), toolMode(), startVisible()};
    // For a message box the recorded name becomes "QMessageBox" and line1 becomes the box text.
    if (const auto* box = qobject_cast<QMessageBox*>(&window)) {
        shown.name = QStringLiteral("QMessageBox");
        shown.line1 = box->text();
    }
    this->shown.push_back(shown);
}

// Members are built in declaration order (saved_, temp_, root_), so temp_ exists before root_ uses
// it. root_ is made canonical because the tests compare it with the program's installDir.
Installation::Installation()
    : saved_(std::filesystem::current_path())
    , root_(std::filesystem::canonical(temp_.path("")))
{
    std::filesystem::current_path(root_);
}

Installation::~Installation()
{
    // Puts back the current folder that was in place before the fixture was made.
    std::filesystem::current_path(saved_);
}

void Installation::makeCompleteDataFolder()
{
    for (const char* sub : kDataSubFolders)
        std::filesystem::create_directories(root_ / "div_tiravel" / sub);
    for (const char* file : {"nomenclature.txt", "nomenclature_en.txt", "nomenclature_sp.txt"})
        std::ofstream(root_ / "div_tiravel" / "reference" / file) << "0012 Nodule\n0013 Polyp\n";
    // The record and report templates and the anamnesis trees, as installed.
    const std::filesystem::path bundled = std::filesystem::path(TIRAVEL_SOURCE_DIR) / "div_tiravel" / "reference";
    // Copies every bundled reference file except the ones whose names start with "nomenclature".
    // This keeps the two-entry classification files written above.
    for (const auto& entry : std::filesystem::directory_iterator(bundled)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("nomenclature", 0) != 0)
            std::filesystem::copy_file(entry.path(), root_ / "div_tiravel" / "reference" / name);
    }
}

void Installation::removeFolder(const std::string& sub)
{
    std::filesystem::remove_all(root_ / sub);
}

void Installation::writeSettings(const std::vector<std::string>& lines)
{
    std::filesystem::create_directories(root_ / "div_tiravel");
    std::ofstream out(root_ / "div_tiravel" / "tiravel4.ini");
    for (const std::string& line : lines)
        out << line << "\n";
}

// French and any value outside the enum fall through to "FR".
std::string languageCode(Language language)
{
    switch (language) {
    case Language::English: return "EN";
    case Language::Spanish: return "SP";
    case Language::French: break;
    }
    return "FR";
}

ProgramUnderTest::ProgramUnderTest(Language language, bool completeDataFolder)
{
    if (completeDataFolder)
        installation.makeCompleteDataFolder();
    // French writes no settings file, so it also tests start-up without one.
    if (language != Language::French)
        installation.writeSettings({"TIRAVEL 4", "http://www.example.org/voice", "1.0", languageCode(language)});
    program = std::make_unique<Program>(state, presenter, shell, audioInput, recorderInput);
    program->setSoundPlayer(soundPlayer);
    program->setClock(clock);
    program->setMediaPlayer(mediaPlayer);
    // These callbacks capture this, so they read the fixture's live state and program each time a
    // window is shown. startVisible checks first that the windows exist.
    presenter.toolMode = [this] { return state.analysis().toolMode; };
    presenter.startVisible = [this] { return !program->windows().empty() && program->start().isVisible(); };
    program->createWindows();
    // Makes the installation folder current again, whatever folder start-up left current.
    std::filesystem::current_path(installation.root());
}

std::vector<QString> ProgramUnderTest::shownNames() const
{
    std::vector<QString> names;
    for (const auto& shown : presenter.shown)
        names.push_back(shown.name);
    return names;
}

} // namespace tiravel::test
