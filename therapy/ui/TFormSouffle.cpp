#include "TFormSouffle.h"

namespace tiravel {

TFormSouffle::TFormSouffle(const WindowContext& context)
    : ToolWindow(context, "FormSouffle", {"Rééducation du souffle", "Breath therapy", "Reeducacion del soplo"})
{
}

} // namespace tiravel
