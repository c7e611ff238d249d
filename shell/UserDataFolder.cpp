/*
 * Brings a per-user copy of the installed data folder up to date and picks the start folder.
 * chooseStartFolder decides between the current folder and the user folder and calls
 * copyMissingFiles. That function walks the template with addMissing, which writes each absent
 * file through copyOneFile. Every write goes to a name carrying kStagingSuffix and is renamed only
 * when complete. A failure is recorded in the TemplateCopy through fail, and the walk stops there.
 */
#include "UserDataFolder.h"

#include <system_error>

namespace tiravel {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDataFolderName = "div_tiravel";
constexpr const char* kProgramFolderName = "tiravel4";
// A file or a first copy is written under this suffix and renamed when
// complete; a leftover from an interrupted start is replaced.
constexpr const char* kStagingSuffix = ".incomplete";

fs::path stagingName(const fs::path& file)
{
    // For example, ".../div_tiravel" becomes ".../div_tiravel.incomplete".
    fs::path staged = file;
    staged += kStagingSuffix;
    return staged;
}

void fail(TemplateCopy& copy, const fs::path& path, const std::error_code& error)
{
    // Overwrites any earlier record; each caller stops right after calling it, so the record holds
    // the error that ended the copy.
    copy.failed = true;
    copy.failedPath = path;
    copy.systemError = error.message();
}

// Copies one file through its staging name; the user may write the copy
// even when the template's file is read-only.
bool copyOneFile(const fs::path& source, const fs::path& target, const fs::path& shownTarget, TemplateCopy& copy)
{
    const fs::path staged = stagingName(target);
    std::error_code error;
    // Removes a staged file left by an interrupted start; any error from this removal is replaced
    // by the result of copy_file.
    fs::remove(staged, error);
    fs::copy_file(source, staged, fs::copy_options::overwrite_existing, error);
    // Each step runs only if the previous one succeeded; owner read and write are added to the
    // copied permissions, not put in their place.
    if (!error)
        fs::permissions(staged, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, error);
    if (!error)
        fs::rename(staged, target, error);
    if (error) {
        std::error_code ignored;
        // The staged file is removed on any failure, so only complete files ever carry the target
        // name; the message names shownTarget, not the staged path.
        fs::remove(staged, ignored);
        fail(copy, shownTarget, error);
        return false;
    }
    ++copy.filesAdded;
    return true;
}

// Adds to target what it lacks of source. shownTarget is the folder the
// user will know (the final name of a staging folder).
bool addMissing(const fs::path& source, const fs::path& target, const fs::path& shownTarget, TemplateCopy& copy)
{
    std::error_code error;
    fs::create_directories(target, error);
    if (error) {
        fail(copy, shownTarget, error);
        return false;
    }
    fs::recursive_directory_iterator walk(source, error);
    if (error) {
        fail(copy, source, error);
        return false;
    }
    // A failed step of the walk sets error and ends the loop; it is then reported against source.
    for (const fs::recursive_directory_iterator end; walk != end; walk.increment(error)) {
        if (error)
            break;
        const fs::path relative = walk->path().lexically_relative(source);
        const fs::path destination = target / relative;
        // Directories are created even when empty, and owner rights are added so the user can
        // write into them; a failed permission change is not reported.
        if (walk->is_directory(error)) {
            fs::create_directories(destination, error);
            if (error) {
                fail(copy, shownTarget / relative, error);
                return false;
            }
            fs::permissions(destination, fs::perms::owner_all, fs::perm_options::add, error);
        } else if (walk->is_regular_file(error)) {
            // symlink_status does not follow links, so an existing file or any link at the
            // destination, even a broken one, counts as present and is left untouched.
            if (fs::exists(fs::symlink_status(destination, error)))
                continue;
            if (!copyOneFile(walk->path(), destination, shownTarget / relative, copy))
                return false;
        }
        // Drops an error from this entry's type query or permission change so it is not taken for
        // a failure of the walk.
        error.clear();
    }
    if (error) {
        fail(copy, source, error);
        return false;
    }
    return true;
}

} // namespace

fs::path installedTemplate(const fs::path& programDir)
{
    // For example, programDir "/usr/bin" gives "/usr/share/tiravel4/div_tiravel".
    return (programDir / ".." / "share" / kProgramFolderName / kDataFolderName).lexically_normal();
}

std::optional<fs::path> userDataBase(const char* xdgDataHome, const char* home)
{
    // The XDG rule: a relative XDG_DATA_HOME is invalid and ignored.
    if (xdgDataHome != nullptr && *xdgDataHome != '\0' && fs::path(xdgDataHome).is_absolute())
        return fs::path(xdgDataHome) / kProgramFolderName;
    // Reached only when XDG_DATA_HOME is unset, empty or relative; for example, HOME "/home/u"
    // gives "/home/u/.local/share/tiravel4".
    if (home != nullptr && *home != '\0' && fs::path(home).is_absolute())
        return fs::path(home) / ".local" / "share" / kProgramFolderName;
    return std::nullopt;
}

TemplateCopy copyMissingFiles(const fs::path& templateDir, const fs::path& userData)
{
    TemplateCopy copy;
    std::error_code error;
    // An existing data folder is filled in place; files copied before a failure stay there and
    // count in filesAdded.
    if (fs::is_directory(userData, error)) {
        addMissing(templateDir, userData, userData, copy);
        return copy;
    }
    copy.firstCopy = true;
    const fs::path staged = stagingName(userData);
    // Clears a staging folder left by an interrupted first copy before starting over.
    fs::remove_all(staged, error);
    // Passing userData as shownTarget makes a failure name the final folder, not the staging one.
    if (addMissing(templateDir, staged, userData, copy)) {
        fs::rename(staged, userData, error);
        if (!error)
            return copy;
        fail(copy, userData, error);
    }
    std::error_code ignored;
    fs::remove_all(staged, ignored);
    // Nothing of a failed first copy remains, so no file counts as added.
    copy.filesAdded = 0;
    return copy;
}

StartFolder chooseStartFolder(const fs::path& currentFolder, const fs::path& programDir, const char* xdgDataHome,
    const char* home)
{
    StartFolder start;
    start.folder = currentFolder;
    std::error_code error;
    // A div_tiravel below the current folder wins over any template; without a usable base folder
    // or template, the current folder stays and perUser remains false.
    if (fs::is_directory(currentFolder / kDataFolderName, error))
        return start;
    const fs::path templateDir = installedTemplate(programDir);
    const std::optional<fs::path> base = userDataBase(xdgDataHome, home);
    if (!base || !fs::is_directory(templateDir, error))
        return start;
    // The base becomes current and its div_tiravel receives the copy, for example
    // "/home/u/.local/share/tiravel4/div_tiravel".
    start.folder = *base;
    start.perUser = true;
    start.copy = copyMissingFiles(templateDir, *base / kDataFolderName);
    return start;
}

std::string TemplateCopy::message(Language language) const
{
    const std::string folder = "\"" + failedPath.string() + "\"";
    switch (language) {
    case Language::English:
        return "The TIRAVEL 4 data could not be copied to " + folder + " (" + systemError +
            "). Free some disk space or check the right to write there, then start the program again; "
            "files already there were not changed.";
    case Language::Spanish:
        return "Los datos de TIRAVEL 4 no se pudieron copiar en " + folder + " (" + systemError +
            "). Libere espacio en el disco o compruebe el permiso de escritura y vuelva a iniciar el programa; "
            "los archivos ya presentes no se han modificado.";
    case Language::French:
        break;
    }
    // Any language other than English or Spanish gets the French message.
    return "Les données de TIRAVEL 4 n'ont pas pu être copiées dans " + folder + " (" + systemError +
        "). Libérez de la place sur le disque ou vérifiez le droit d'écriture, puis relancez le programme ; "
        "les fichiers déjà présents n'ont pas été modifiés.";
}

std::string TemplateCopy::title(Language language) const
{
    // The title is the entry of this French, English and Spanish triple that matches the language.
    return TriText{"Attention - problème d'installation", "Warning - Software installation problem",
        "Advertencia - problema de instalación"}
        .in(language);
}

} // namespace tiravel
