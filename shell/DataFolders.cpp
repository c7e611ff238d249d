/*
 * Builds paths below installDir_/div_tiravel and makes its sub-folders the process's current
 * folder. The help and patients folder names follow whatever the language_ callback returns at
 * each call, so a language change takes effect without rebuilding the object. Every enter method
 * goes through tryEnter. Failures are reported through errors_ with languageText messages, except
 * for the statistics and database folders. openHelp enters the help folder first and then hands an
 * absolute path to shell_.
 */
#include "DataFolders.h"

#include <utility>

namespace tiravel {

namespace {

constexpr const char* kDataFolderName = "div_tiravel";
constexpr int kTextInstallationProblem = 31;
constexpr int kTextSubDirNotFound = 32;

// French leaves the switch and gets the default name returned after it.
const char* helpFolderName(Language language)
{
    switch (language) {
    case Language::English: return "html_en";
    case Language::Spanish: return "html_sp";
    case Language::French: break;
    }
    return "html";
}

const char* patientsFolderName(Language language)
{
    switch (language) {
    case Language::English: return "my patients";
    case Language::Spanish: return "mis pacientes";
    case Language::French: break;
    }
    return "mes patients";
}

// A folder name as the user sees it: relative to the installation folder,
// between double quotes, with the native separator.
std::string quoted(const std::filesystem::path& name)
{
    return "\"" + name.string() + "\"";
}

} // namespace

DataFolders::DataFolders(
    std::filesystem::path installDir, std::function<Language()> language, ErrorReporter& errors, Shell& shell)
    : installDir_(std::move(installDir))
    , language_(std::move(language))
    , errors_(errors)
    , shell_(shell)
{
}

std::filesystem::path DataFolders::dataFolder() const
{
    return installDir_ / kDataFolderName;
}

std::filesystem::path DataFolders::path(const std::filesystem::path& sub) const
{
    return dataFolder() / sub;
}

std::filesystem::path DataFolders::helpFolder() const
{
    return path(helpFolderName(language_()));
}

std::filesystem::path DataFolders::patientsFolder() const
{
    return path(patientsFolderName(language_()));
}

bool DataFolders::enterDataFolder()
{
    if (tryEnter(dataFolder()))
        return true;
    const Language language = language_();
    // A failure on the data folder itself goes through ShowMessage with the bare folder name;
    // sub-folder failures use DisplayError with the joined path.
    errors_.ShowMessage(quoted(kDataFolderName) + " " + languageText(kTextSubDirNotFound, language),
        languageText(kTextInstallationProblem, language));
    return false;
}

bool DataFolders::enterHelpFolder()
{
    const Language language = language_();
    const std::filesystem::path sub = helpFolderName(language);
    if (tryEnter(path(sub)))
        return true;
    // The French message has always been in English.
    reportMissing(sub, language == Language::French ? "Subdir not found" : languageText(kTextSubDirNotFound, language));
    return false;
}

bool DataFolders::enterVideoFolder()
{
    return enterOrReport("video");
}

bool DataFolders::enterPianoFolder()
{
    return enterOrReport("piano");
}

bool DataFolders::enterMediaLibraryFolder()
{
    return enterOrReport("mediatheque");
}

bool DataFolders::enterPatientsFolder()
{
    return enterOrReport(patientsFolderName(language_()));
}

bool DataFolders::enterReferenceFolder()
{
    return enterOrReport("reference");
}

std::filesystem::path DataFolders::prepareWorkingFolder()
{
    std::error_code ignored;
    // Creation errors are ignored: if the folder still does not exist, enterPatientsFolder reports
    // it and the path is returned anyway.
    std::filesystem::create_directories(patientsFolder(), ignored);
    enterPatientsFolder();
    return patientsFolder();
}

bool DataFolders::enterStatisticsFolder()
{
    return tryEnter(path("stats"));
}

bool DataFolders::enterDatabaseFolder()
{
    return tryEnter(path("database"));
}

void DataFolders::openHelp(const std::string& page)
{
    if (!enterHelpFolder())
        return;
    std::string file = "index.htm";
    // With the test page.size() > 4, a name such as "a.htm" (5 characters) is used, while "x.ht"
    // (4) or the default empty page falls back to index.htm.
    if (language_() == Language::Spanish)
        file = "tiravel4_sp.pdf";
    else if (page.size() > 4)
        file = page;
    std::error_code error;
    // enterHelpFolder has just made the help folder current, so this yields its absolute path and
    // the viewer gets a full path; if reading it fails, nothing opens.
    const std::filesystem::path folder = std::filesystem::current_path(error);
    if (!error)
        shell_.openDocument((folder / file).string());
}

bool DataFolders::tryEnter(const std::filesystem::path& folder)
{
    std::error_code error;
    // Checking is_directory first means a missing folder changes nothing; a failing current_path
    // also returns false.
    if (!std::filesystem::is_directory(folder, error))
        return false;
    std::filesystem::current_path(folder, error);
    return !error;
}

bool DataFolders::enterOrReport(const std::filesystem::path& sub)
{
    if (tryEnter(path(sub)))
        return true;
    reportMissing(sub, languageText(kTextSubDirNotFound, language_()));
    return false;
}

void DataFolders::reportMissing(const std::filesystem::path& sub, const std::string& suffix)
{
    // The shown name joins div_tiravel and sub with the native separator, e.g. "div_tiravel/video"
    // on POSIX, in quotes, followed by the language's not-found text; the title is the
    // installation-problem text.
    errors_.DisplayError(quoted(std::filesystem::path(kDataFolderName) / sub) + " " + suffix,
        languageText(kTextInstallationProblem, language_()));
}

} // namespace tiravel
