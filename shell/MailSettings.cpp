/*
 * Reads mail settings from a text file line by line. The first kStartupLines lines are skipped.
 * Each later line with an "=" is split at its first "=", and both halves are trimmed of spaces,
 * tabs and carriage returns. applySetting then sets the matching field, so a key given twice keeps
 * its last value.
 */
#include "MailSettings.h"

#include "core/TextRules.h"
#include "core/Utf8.h"

#include <charconv>
#include <fstream>
#include <string_view>

namespace tiravel {

namespace {

constexpr int kStartupLines = 4;        // the lines the start-up reader owns
constexpr std::size_t kMaxValueLength = 250; // bytes

std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t\r");
    // For example, "  a b \r" gives "a b": inner spaces stay.
    return text.substr(first, last - first + 1);
}

void readPort(std::string_view text, std::uint16_t& port)
{
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits within range; "25x", "0" or "70000" leave the previous port
    // untouched.
    if (error == std::errc() && end == text.data() + text.size() && value >= 1 && value <= 65535)
        port = static_cast<std::uint16_t>(value);
}

void applySetting(std::string_view key, std::string_view value, MailSettings& settings)
{
    // Text fields are cut to kMaxValueLength bytes, while the port and allow-plain keys read the
    // untruncated value; only the exact lower-case "yes" enables allowPlain, and any other value,
    // "Yes" included, turns it off.
    const std::string text(utf8Prefix(value, kMaxValueLength));
    if (key == "mail-server")
        settings.server = text;
    else if (key == "mail-port")
        readPort(value, settings.port);
    else if (key == "mail-account")
        settings.account = text;
    else if (key == "mail-password")
        settings.password = text;
    else if (key == "mail-sender")
        settings.sender = text;
    else if (key == "mail-reply-to")
        settings.replyTo = text;
    else if (key == "mail-signature")
        settings.signature = text;
    else if (key == "mail-allow-plain")
        settings.allowPlain = value == "yes";
}

} // namespace

MailSettings readMailSettings(const std::filesystem::path& settingsFile)
{
    MailSettings settings;
    std::ifstream in(settingsFile, std::ios::binary);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::size_t equals = line.find('=');
        // Counting starts at 1, so the first four lines are skipped even when they hold an "=".
        if (number <= kStartupLines || equals == std::string::npos)
            continue;
        const std::string_view text(line);
        applySetting(trimmed(text.substr(0, equals)), trimmed(text.substr(equals + 1)), settings);
    }
    return settings;
}

} // namespace tiravel
