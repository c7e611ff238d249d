/*
 * Puts the quoted file name between the localized halves "file" and "not found" and shows the
 * result through the error reporter under the given heading.
 */
#include "TherapyMessages.h"

#include "platform/ErrorReporter.h"

namespace tiravel {

void showMissingAnimation(ErrorReporter& errors, Language language, const std::string& fileName,
    const std::string& heading)
{
    const TriText before {"fichier", "file", "archivo"};
    const TriText after {"non trouvé", "not found", "no encontrado"};
    errors.DisplayError(std::string(before.in(language)) + " \"" + fileName + "\" " + after.in(language), heading);
}

} // namespace tiravel
