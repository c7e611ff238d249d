#include "AtomicFile.h"

#include "Utf8.h"

#include <array>
#include <cerrno>
#include <cinttypes>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace tiravel {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kLongestFileName = 255;   // bytes, the file systems' limit
constexpr std::size_t kKeptNameBytes = 200;     // of a name too long to take the temporary's marks
constexpr std::size_t kCopyChunk = 64 * 1024;   // bytes read at a time by a copy
constexpr const char* kTemporaryEnd = ".saving";

// FNV-1a: tells apart two long names that share their first bytes.
std::uint64_t nameHash(std::string_view name)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

// Makes the rename of a folder's entry durable.
void syncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The replaced file's permissions carry over to its new version.
bool keepPermissions(int fd, const fs::path& target)
{
    struct stat previous {};
    if (::stat(target.c_str(), &previous) != 0)
        return errno == ENOENT;
    return ::fchmod(fd, previous.st_mode & 07777) == 0;
}

} // namespace

fs::path temporaryPathFor(const fs::path& target)
{
    const std::string name = target.filename().string();
    std::string hidden = "." + name + kTemporaryEnd;
    if (hidden.size() > kLongestFileName) {
        std::array<char, 20> hash {};
        std::snprintf(hash.data(), hash.size(), "~%016" PRIx64, nameHash(name));
        hidden = "." + std::string(utf8Prefix(name, kKeptNameBytes)) + hash.data() + kTemporaryEnd;
    }
    return target.parent_path() / hidden;
}

// A link is followed: the file it leads to is replaced and the link stays.
fs::path replacedFile(fs::path target)
{
    std::error_code error;
    if (!fs::is_symlink(target, error))
        return target;
    const fs::path resolved = fs::weakly_canonical(target, error);
    return error ? target : resolved;
}

AtomicFile::AtomicFile(fs::path target)
    : target_(replacedFile(std::move(target)))
    , temporary_(temporaryPathFor(target_))
{
}

AtomicFile::~AtomicFile()
{
    abandon();
}

bool AtomicFile::open()
{
    abandon();
    failed_ = false;
    struct stat existing {};
    if (::stat(target_.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
        return false; // a folder or a device is never replaced by a file
    const int fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0)
        return false;
    stream_ = ::fdopen(fd, "wb");
    if (stream_ == nullptr) {
        ::close(fd);
        ::unlink(temporary_.c_str());
        return false;
    }
    // Unbuffered, so that a short write (a full disk) shows where it happens.
    std::setvbuf(stream_, nullptr, _IONBF, 0);
    return true;
}

bool AtomicFile::write(std::string_view bytes)
{
    if (stream_ == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size())
        failed_ = true;
    return !failed_;
}

bool AtomicFile::commit()
{
    if (stream_ == nullptr)
        return false;
    const int fd = ::fileno(stream_);
    bool whole = !failed_ && std::ferror(stream_) == 0 && std::fflush(stream_) == 0 && ::fsync(fd) == 0
        && keepPermissions(fd, target_);
    whole = std::fclose(stream_) == 0 && whole;
    stream_ = nullptr;
    if (!whole || ::rename(temporary_.c_str(), target_.c_str()) != 0) {
        ::unlink(temporary_.c_str());
        return false;
    }
    syncFolder(target_.parent_path());
    return true;
}

void AtomicFile::abandon()
{
    if (stream_ == nullptr)
        return;
    std::fclose(stream_);
    stream_ = nullptr;
    ::unlink(temporary_.c_str());
}

bool writeFileAtomically(const fs::path& target, std::string_view bytes)
{
    AtomicFile file(target);
    return file.open() && file.write(bytes) && file.commit();
}

bool copyFileAtomically(const fs::path& source, const fs::path& target)
{
    std::FILE* in = std::fopen(source.c_str(), "rb");
    if (in == nullptr)
        return false;
    AtomicFile file(target);
    bool copied = file.open();
    std::array<char, kCopyChunk> chunk;
    while (copied) {
        const std::size_t n = std::fread(chunk.data(), 1, chunk.size(), in);
        copied = file.write(std::string_view(chunk.data(), n));
        if (n < chunk.size())
            break;
    }
    copied = copied && std::ferror(in) == 0;
    std::fclose(in);
    return copied && file.commit();
}

} // namespace tiravel
