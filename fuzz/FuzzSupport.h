#pragma once

// Helpers shared by the fuzz targets: the readers that take a file name get
// the fuzzer's bytes through a scratch file of the process, and messages
// meant for the user go nowhere.

#include "platform/ErrorReporter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace tiravel::fuzz {

class QuietErrors final : public ErrorReporter {
public:
    void DisplayError(const std::string&, const std::string&) override {}
    void ShowMessage(const std::string&, const std::string&) override {}
};

// A file of this process's own scratch folder under the temporary folder,
// named `name`; the folder is removed when the process ends normally.
class ScratchFile {
public:
    explicit ScratchFile(const std::string& name)
        : folder_(std::filesystem::temp_directory_path() / ("tiravel-fuzz-" + std::to_string(::getpid())))
        , path_(folder_ / name)
    {
        std::filesystem::create_directories(folder_);
    }
    ~ScratchFile()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // Replaces the file's content with the bytes; aborts when that fails,
    // since the reader would then see something else than the input.
    const std::filesystem::path& write(const std::uint8_t* data, std::size_t size) const
    {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        out.close();
        if (!out) {
            std::fprintf(stderr, "cannot write the scratch file %s\n", path_.c_str());
            std::abort();
        }
        return path_;
    }

private:
    std::filesystem::path folder_;
    std::filesystem::path path_;
};

inline std::string_view bytes(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// The input cut at each byte `separator` (the last field may be empty).
inline std::vector<std::string> fields(std::string_view text, char separator)
{
    std::vector<std::string> result;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == separator) {
            result.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return result;
}

// Stops the run with a message when a property of a reader does not hold.
inline void check(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

} // namespace tiravel::fuzz
