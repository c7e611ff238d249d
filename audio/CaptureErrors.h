#pragma once

#include "AudioInputDevice.h"
#include "core/LanguageTexts.h"

#include <string>

namespace tiravel {

// The heading of a capture error in the error window.
inline constexpr TriText kCaptureErrorHeading {"Entrée audio", "Audio input", "Entrada de audio"};

// A capture error in the therapist's language: the failures the program
// knows (no input device, format refused, device lost) in its own words,
// any other in the words the device gave.
std::string captureErrorText(DeviceResult code, const std::string& deviceText, Language language);

} // namespace tiravel
