/*
 * Expands analyser arguments into a flat list of paths. Each argument that is a directory is
 * replaced by the .wav regular files that addFolder finds there, in sorted order. Every other
 * argument passes through unchanged, and the arguments keep their order.
 */
#include "AnalyzerInputs.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace tiravel {

namespace {

bool hasWavExtension(const std::filesystem::path& path)
{
    // Lower-casing the extension byte by byte makes ".WAV" and ".Wav" match; casting through
    // unsigned char keeps tolower defined for bytes above 127.
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".wav";
}

void addFolder(const std::filesystem::path& folder, bool recursive, std::vector<std::string>& out)
{
    std::vector<std::string> found;
    std::error_code error;
    const auto collect = [&](const std::filesystem::directory_entry& entry) {
        std::error_code fileError;
        if (entry.is_regular_file(fileError) && hasWavExtension(entry.path()))
            found.push_back(entry.path().string());
    };
    if (recursive) {
        std::filesystem::recursive_directory_iterator it(
            folder, std::filesystem::directory_options::skip_permission_denied, error);
        // An iteration error ends the walk without reporting it, and the files found so far are
        // kept; directories that deny permission are skipped instead of ending the walk.
        for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
            collect(*it);
    } else {
        std::filesystem::directory_iterator it(folder, std::filesystem::directory_options::skip_permission_denied, error);
        for (; !error && it != std::filesystem::directory_iterator(); it.increment(error))
            collect(*it);
    }
    // Sorting happens per folder before appending, so the files of separate folder arguments stay
    // in argument order.
    std::sort(found.begin(), found.end());
    out.insert(out.end(), found.begin(), found.end());
}

} // namespace

std::vector<std::string> expandAnalyzerInputs(const std::vector<std::string>& arguments, bool recursive)
{
    std::vector<std::string> files;
    for (const std::string& argument : arguments) {
        std::error_code error;
        // With an error_code, is_directory returns false on failure, so a missing or unreadable
        // path is passed on as a file.
        if (std::filesystem::is_directory(argument, error))
            addFolder(argument, recursive, files);
        else
            files.push_back(argument);
    }
    return files;
}

} // namespace tiravel
