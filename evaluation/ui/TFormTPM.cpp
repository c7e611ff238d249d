#include "TFormTPM.h"

namespace tiravel {

TFormTPM::TFormTPM(const WindowContext& context)
    : ToolWindow(context, "FormTPM", {"Temps Phonatoire Maximum", "Maximum Phonation Time", "Tiempo Fonatorio"})
{
}

} // namespace tiravel
