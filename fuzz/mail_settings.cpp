// The mail lines of the settings file.

#include "FuzzSupport.h"

#include "shell/MailSettings.h"
#include "shell/StartupSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tiravel;
    // One static scratch file named kSettingsFileName, rewritten for each input, so the reader
    // opens a file of the settings file's own name.
    static const fuzz::ScratchFile file(kSettingsFileName);
    const MailSettings settings = readMailSettings(file.write(data, size));
    fuzz::check(settings.port >= 1, "the port is 1..65535");
    // The six text fields are walked through pointers so that one check covers each: whatever the
    // input held, a value stays within 250 bytes and on one line.
    for (const std::string* value : {&settings.server, &settings.account, &settings.password, &settings.sender,
             &settings.replyTo, &settings.signature})
        fuzz::check(value->size() <= 250 && value->find('\n') == std::string::npos,
            "a value is at most 250 bytes of one line");
    (void)settings.configured();
    return 0;
}
