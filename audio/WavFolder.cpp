/*
 * Lists the regular files of one folder whose four-character extension matches ".wav" through
 * prefixMatch, returning bare file names in byte-wise sorted order. The error_code overloads end
 * the listing on an unreadable folder instead of throwing.
 */
#include "WavFolder.h"

#include "core/TextRules.h"

#include <algorithm>
#include <system_error>

namespace tiravel {

std::vector<std::string> wavFileNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file(error) && extension.size() == 4 && prefixMatch(".wav", extension, 4))
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace tiravel
