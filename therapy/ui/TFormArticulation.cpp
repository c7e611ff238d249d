#include "TFormArticulation.h"

namespace tiravel {

TFormArticulation::TFormArticulation(const WindowContext& context)
    : ToolWindow(context, "FormArticulation", {"Rééducation de l'articulation", "Articulation therapy", "Reeducación de la articulación"})
{
}

} // namespace tiravel
