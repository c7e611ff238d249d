// The settings file of the data folder as read at start.

#include "FuzzSupport.h"

#include "shell/StartupSettings.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tiravel;
    static const fuzz::ScratchFile file(kSettingsFileName);
    // QuietErrors drops every message readSettingsFile passes to the reporter, so only the checks
    // below can stop the run.
    static fuzz::QuietErrors errors;
    const StartupSettings settings = readSettingsFile(file.write(data, size), errors);
    // isfinite comes first because an infinite calibration would pass the test for being above 0.
    fuzz::check(std::isfinite(settings.calibration) && settings.calibration > 0, "the calibration is a positive number");
    fuzz::check(settings.webPageUrl.size() <= 250, "the web address is at most 250 bytes");
    return 0;
}
