#include "TFormReperes.h"

namespace tiravel {

TFormReperes::TFormReperes(const WindowContext& context)
    : ToolWindow(context, "FormReperes", {"Repères et étendue vocale", "Pitch landmarks and vocal range", "Referencias y rango vocal"})
{
}

} // namespace tiravel
