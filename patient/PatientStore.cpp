/*
 * Keeps patient records as RTF files in one folder and supplies the free helpers that turn record
 * file names into patient names. Every PatientStore method that reaches a record goes through
 * find, so a record stored as ".RTF" and one asked for as ".rtf" reach the same file. save writes
 * through AtomicFile and refreshes the ".bak" copy before committing. erase renames the record to
 * a time-stamped name and then syncs the folder.
 */
#include "PatientStore.h"

#include "core/AtomicFile.h"
#include "core/TextRules.h"
#include "core/Utf8.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace tiravel {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kShortestNamedFile = 5;
constexpr std::size_t kLongestFileName = 255; // bytes, the file systems' limit

// Checking the lengths first makes the prefix comparison over the whole length a comparison of the
// entire strings.
bool equalIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && prefixMatch(a, b, a.size());
}

bool isRecordFile(const fs::directory_entry& entry)
{
    // The error is dropped: an entry whose type cannot be read is simply not listed as a record.
    std::error_code ignored;
    if (!entry.is_regular_file(ignored))
        return false;
    const std::string name = entry.path().filename().string();
    // More than four bytes, so a bare ".rtf" is not a record; only the last four bytes are
    // compared, so "x.RTF" and "x.Rtf" both count.
    return name.size() > 4 && equalIgnoringAsciiCase(std::string_view(name).substr(name.size() - 4), ".rtf");
}

// Makes the renames of a folder durable too.
void syncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A copy beside the record: its name and the suffix, the name cut (never
// inside a character) so that the whole fits in a folder.
fs::path besideRecord(const fs::path& record, const std::string& suffix)
{
    // A suffix as long as the limit leaves no room, and the copy's name is the bare suffix.
    const std::size_t room = kLongestFileName > suffix.size() ? kLongestFileName - suffix.size() : 0;
    return record.parent_path() / (std::string(utf8Prefix(record.filename().string(), room)) + suffix);
}

std::string timeStamp()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local {};
    localtime_r(&now, &local);
    // The format yields 15 characters, well within the 32-byte buffer.
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

} // namespace

const char* defaultPatientName(Language language)
{
    return TriText {"nouveau", "new", "nuevo"}.in(language);
}

std::string patientNameFromFileName(std::string_view fileName, std::string_view defaultName)
{
    // A name too short to hold a name and an extension gives the default: "a.rtf" (5 bytes) gives
    // "a", "x.rt" gives defaultName.
    if (fileName.size() < kShortestNamedFile)
        return std::string(defaultName);
    // Without "-" or "." find_first_of gives npos and the whole name is returned; "Dupont-2.rtf"
    // gives "Dupont", and a name starting with "." gives an empty name.
    return std::string(fileName.substr(0, fileName.find_first_of("-.")));
}

std::string withExtension(std::string_view fileName, std::string_view extension)
{
    // Without a dot, rfind gives npos and the extension is appended to the whole name.
    const std::size_t dot = fileName.rfind('.');
    return std::string(fileName.substr(0, dot)) + std::string(extension);
}

bool leavesDataFolder(std::string_view typedName)
{
    // Any "..", even inside a name such as "a..b", is refused.
    return typedName.find_first_of("/\\") != std::string_view::npos || typedName.find("..") != std::string_view::npos
        || fs::path(typedName).is_absolute();
}

PatientStore::PatientStore(fs::path folder)
    : folder_(std::move(folder))
{
}

std::vector<std::string> PatientStore::list() const
{
    std::vector<std::string> names;
    std::error_code error;
    // When the folder cannot be opened the iterator starts at its end and the list is empty;
    // std::sort orders by bytes, so upper-case names come before lower-case ones.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_, error)) {
        if (isRecordFile(entry))
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

fs::path PatientStore::find(std::string_view fileName) const
{
    std::error_code error;
    // An exact name that exists, whatever its type, wins without scanning the folder.
    if (fs::exists(folder_ / fileName, error))
        return folder_ / fileName;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_, error)) {
        if (isRecordFile(entry) && equalIgnoringAsciiCase(entry.path().filename().string(), fileName))
            return entry.path();
    }
    // A name found nowhere is returned as asked, so save creates the file under that name.
    return folder_ / fileName;
}

bool PatientStore::save(std::string_view fileName, std::string_view text) const
{
    const fs::path record = find(fileName);
    AtomicFile file(record);
    // A failed open or write returns before the backup, leaving record and backup untouched.
    if (!file.open() || !file.write(text))
        return false;
    std::error_code error;
    if (fs::exists(record, error)) // only once the new text is written
        copyFileAtomically(record, besideRecord(record, ".bak")); // a failed backup still leaves the record whole
    // When the commit fails the result is false, though the backup was already refreshed from the
    // current record.
    return file.commit();
}

bool PatientStore::erase(std::string_view fileName) const
{
    const fs::path record = find(fileName);
    std::error_code error;
    if (!fs::is_regular_file(record, error))
        return false;
    // Erasing "anna.rtf" twice within one second gives "anna.rtf.erased-<stamp>" and then
    // "anna.rtf.erased-<stamp>-2".
    const std::string erasedSuffix = ".erased-" + timeStamp();
    fs::path erased = besideRecord(record, erasedSuffix);
    for (int n = 2; fs::exists(erased, error); ++n)
        erased = besideRecord(record, erasedSuffix + "-" + std::to_string(n));
    // The rename clears the error on success, so the result reports the rename alone; the folder
    // is synced even when the rename failed.
    fs::rename(record, erased, error);
    syncFolder(folder_);
    return !error;
}

} // namespace tiravel
