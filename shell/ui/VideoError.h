#pragma once

#include "core/LanguageTexts.h"

namespace tiravel {

class ErrorReporter;

// The media player could not show a video or an animation: the error
// window's video message with its remedy, for every window that plays one.
void showVideoError(ErrorReporter& errors, Language language);

} // namespace tiravel
