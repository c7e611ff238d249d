#pragma once

#include <filesystem>
#include <string>

namespace tiravel {

// The check that the animations and videos play on this computer: asked
// while the file "video.txt" is missing from the reference folder, with the
// question of what is about to be shown.
enum class VideoCheckQuestion { Animation, Video };

// The confirmation file of the reference folder.
inline constexpr const char* kVideoConfirmationFile = "video.txt";

// Rewrites referenceFolder/video.txt with the date on one line. False when
// the file cannot be written (the check is then asked again at the next start).
bool writeVideoConfirmation(const std::filesystem::path& referenceFolder, const std::string& date);

} // namespace tiravel
