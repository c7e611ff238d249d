#pragma once

#include "core/LanguageTexts.h"

#include <string>

namespace tiravel {

class ErrorReporter;

// The video error of the error window: a picture the media player could not show.
void showVideoError(ErrorReporter& errors, Language language);
// "fichier "name" non trouvé" through the error window.
void showMissingAnimation(ErrorReporter& errors, Language language, const std::string& fileName,
    const std::string& heading);

} // namespace tiravel
