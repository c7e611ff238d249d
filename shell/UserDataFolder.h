#pragma once

#include "core/LanguageTexts.h"

#include <filesystem>
#include <optional>
#include <string>

namespace tiravel {

// An installed TIRAVEL 4 keeps a read-only template of the data folder in
// <prefix>/share/tiravel4/div_tiravel. Started where no div_tiravel exists
// (from the desktop menu, say), the program works on the user's own copy in
// $XDG_DATA_HOME/tiravel4 (~/.local/share/tiravel4 by default): the template
// is copied there without ever overwriting a file the user already has, and
// that folder becomes the current folder, so the data folder is again
// "div_tiravel below the current folder".

// The template next to an installed program: <exeDir>/../share/tiravel4/div_tiravel.
std::filesystem::path installedTemplate(const std::filesystem::path& programDir);

// $XDG_DATA_HOME/tiravel4 when XDG_DATA_HOME is an absolute path, else
// $HOME/.local/share/tiravel4; nothing when neither can be used.
std::optional<std::filesystem::path> userDataBase(const char* xdgDataHome, const char* home);

// What bringing the user's copy up to date did.
struct TemplateCopy {
    bool firstCopy = false;   // the user had no data folder yet
    int filesAdded = 0;       // files of the template that the user copy lacked
    bool failed = false;      // a file could not be copied (disk full, no right to write, ...)
    std::filesystem::path failedPath; // the file or folder that could not be written
    std::string systemError;  // the system's reason, for the message

    // The message and title shown when the copy failed, in the language.
    std::string message(Language language) const;
    std::string title(Language language) const;
};

// Copies into userData (the user's div_tiravel) every file and folder of
// templateDir that it does not have; existing files are never touched. Each
// file is written under a staging name and renamed when complete. A first
// copy is made whole in a staging folder beside userData and renamed at the
// end, so a failed first copy leaves no data folder at all and the next
// start tries again; a failed later copy keeps the files already complete.
// The template is only read; the copies are writable by the user whatever
// the template's permissions.
TemplateCopy copyMissingFiles(const std::filesystem::path& templateDir, const std::filesystem::path& userData);

// The start-up choice of the current folder.
struct StartFolder {
    std::filesystem::path folder;        // the folder to make current (the installation folder)
    bool perUser = false;                // the user's copy of an installed template
    std::optional<TemplateCopy> copy;    // what was copied, when perUser
};

// A current folder that holds div_tiravel keeps today's behaviour; otherwise,
// when the installed template exists and a user folder can be named, the
// user's copy is brought up to date and chosen. Otherwise the current folder
// stays (and the missing data folder is reported as before).
StartFolder chooseStartFolder(const std::filesystem::path& currentFolder, const std::filesystem::path& programDir,
    const char* xdgDataHome, const char* home);

} // namespace tiravel
