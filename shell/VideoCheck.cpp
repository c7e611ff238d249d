#include "VideoCheck.h"

#include <fstream>

namespace tiravel {

bool writeVideoConfirmation(const std::filesystem::path& referenceFolder, const std::string& date)
{
    std::ofstream out(referenceFolder / kVideoConfirmationFile, std::ios::trunc);
    out << date << "\n";
    out.close();
    return static_cast<bool>(out);
}

} // namespace tiravel
