#pragma once

#include <cstdio>
#include <filesystem>
#include <string_view>

namespace tiravel {

// Replaces a file as a whole, so that a program killed or a disk filled
// while saving leaves the previous version or the new one, never a half
// file. The new content goes to a hidden temporary in the same folder
// (".<name>.saving"), which commit() flushes to the disk and renames over
// the file; a failed or abandoned save removes the temporary and leaves the
// file as it was. A replaced file keeps its permissions. The temporary has
// one fixed name per file, so a save cut short by a kill leaves at most one
// hidden file, which the next save of that file reuses.
class AtomicFile {
public:
    explicit AtomicFile(std::filesystem::path target);
    ~AtomicFile(); // abandons a save not committed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary; false when it cannot be created.
    bool open();
    // The temporary, unbuffered, for writers that seek back to patch a
    // header; nullptr before open().
    std::FILE* stream() const { return stream_; }
    // Appends the bytes; false when they are not all written.
    bool write(std::string_view bytes);
    // Forces the temporary to the disk and renames it over the file. False,
    // the temporary gone and the file untouched, when a write fell short or
    // any step fails.
    bool commit();
    // Removes the temporary; the file stays as it was.
    void abandon();

    const std::filesystem::path& temporaryPath() const { return temporary_; }

private:
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    std::FILE* stream_ = nullptr;
    bool failed_ = false;
};

// The hidden temporary beside target that its saves write first.
std::filesystem::path temporaryPathFor(const std::filesystem::path& target);

// Replaces target with the bytes in one step; false (the previous file
// kept) when they cannot all reach the disk.
bool writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// Replaces target with a copy of source in one step (the copies kept before
// a file is rewritten); false when source cannot be read or the copy not
// written completely.
bool copyFileAtomically(const std::filesystem::path& source, const std::filesystem::path& target);

} // namespace tiravel
