#include "TFormSoundBiblio.h"

namespace tiravel {

TFormSoundBiblio::TFormSoundBiblio(const WindowContext& context)
    : ToolWindow(context, "FormSoundBiblio", {"Sons de la médiathèque", "Media library sounds", "Sonidos de la mediateca"})
{
}

} // namespace tiravel
