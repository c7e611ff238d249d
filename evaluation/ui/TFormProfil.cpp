#include "TFormProfil.h"

namespace tiravel {

TFormProfil::TFormProfil(const WindowContext& context)
    : ToolWindow(context, "FormProfil", {"Phonétogramme", "Phonetogram", "Fonetograma"})
{
}

} // namespace tiravel
