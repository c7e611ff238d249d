#include "TFormHauteurTonale.h"

namespace tiravel {

TFormHauteurTonale::TFormHauteurTonale(const WindowContext& context)
    : ToolWindow(context, "FormHauteurTonale", {"Hauteur tonale", "Voice Pitch", "REEDUCACION - Altura tonal"})
{
}

} // namespace tiravel
