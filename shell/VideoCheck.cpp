/*
 * Writes the date and a newline to video.txt in the reference folder through writeFileAtomically,
 * returning its result.
 */
#include "VideoCheck.h"

#include "core/AtomicFile.h"

namespace tiravel {

bool writeVideoConfirmation(const std::filesystem::path& referenceFolder, const std::string& date)
{
    return writeFileAtomically(referenceFolder / kVideoConfirmationFile, date + "\n");
}

} // namespace tiravel
