#pragma once

#include "core/LanguageTexts.h"

#include <string>

namespace tiravel {

class ErrorReporter;

// "fichier "name" non trouvé" through the error window.
void showMissingAnimation(ErrorReporter& errors, Language language, const std::string& fileName,
    const std::string& heading);

} // namespace tiravel
