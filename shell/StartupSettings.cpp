/*
 * Reads the settings file line by line into a StartupSettings that starts at its defaults. A line
 * that is missing or not accepted keeps the default of its field, and a file that ends early keeps
 * the defaults of every later field. readLine removes a trailing '\r', so files written on Windows
 * read the same.
 */
#include "StartupSettings.h"

#include "core/TextRules.h"
#include "core/Utf8.h"

#include <fstream>

namespace tiravel {

namespace {

constexpr std::size_t kMaxUrlLength = 250;
constexpr double kCalibrationMin = 0.00001;
constexpr double kCalibrationMax = 100000.0;

// One line without the '\r' that ends lines of files written on Windows.
bool readLine(std::istream& in, std::string& line)
{
    if (!std::getline(in, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

Language languageFromCode(const std::string& code)
{
    if (prefixMatch("EN", code, 2))
        return Language::English;
    if (prefixMatch("SP", code, 2))
        return Language::Spanish;
    return Language::French;
}

} // namespace

StartupSettings readSettingsFile(const std::filesystem::path& file, ErrorReporter& errors)
{
    StartupSettings settings;
    // The error_code forms keep a failing filesystem query from throwing; a failure reads as "not
    // there" or "not a directory".
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored))
        return settings;
    std::ifstream in(file, std::ios::binary);
    // The directory test sends a directory with the file's name down the error path even where the
    // stream opens it.
    if (!in.is_open() || std::filesystem::is_directory(file, ignored)) {
        errors.DisplayError("Problème d'ouverture du fichier Tiravel4.ini", "Attention");
        return settings;
    }
    std::string line;
    // The first line is read and dropped; the second holds the web address.
    if (!readLine(in, line) || !readLine(in, line))
        return settings;
    if (prefixMatch("http://", line, 7))
        settings.webPageUrl = utf8Prefix(line, kMaxUrlLength);
    if (!readLine(in, line))
        return settings;
    const LenientNumber calibration = readLenientNumber(line, 1.0, kCalibrationMax, kCalibrationMin);
    // A calibration that readLenientNumber does not accept falls back to 1.0.
    settings.calibration = calibration.ok ? calibration.value : 1.0;
    if (readLine(in, line))
        settings.language = languageFromCode(line);
    return settings;
}

} // namespace tiravel
