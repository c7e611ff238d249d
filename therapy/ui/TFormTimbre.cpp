#include "TFormTimbre.h"

namespace tiravel {

TFormTimbre::TFormTimbre(const WindowContext& context)
    : ToolWindow(context, "FormTimbre", {"Rééducation du timbre", "Speech Therapy - Voice richness", "Reeducación - Timbre"})
{
}

} // namespace tiravel
