/*
 * Reports a video playback error with its suggested remedy through the error reporter, both
 * strings picked in the given language.
 */
#include "VideoError.h"

#include "platform/ErrorReporter.h"

namespace tiravel {

void showVideoError(ErrorReporter& errors, Language language)
{
    const TriText message {"Erreur de lecture de vidéo MPEG", "Error playing MPEG video",
        "Error reproducción de vídeo MPEG"};
    const TriText suggestion {"Suggestion: installer le driver XVID depuis le sommaire Morax",
        "Suggestion: install the XVID driver from the Morax main menu",
        "Sugerencia: instalar el controlador XVID en el menú principal Morax"};
    errors.DisplayError(message.in(language), suggestion.in(language));
}

} // namespace tiravel
