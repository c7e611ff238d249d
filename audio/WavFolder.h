#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tiravel {

// The names of the WAV files of a folder (extension ".wav" in any case, no
// sub-folders), sorted; empty when the folder cannot be read.
std::vector<std::string> wavFileNames(const std::filesystem::path& folder);

} // namespace tiravel
