#include "TFormVideoOK.h"

namespace tiravel {

TFormVideoOK::TFormVideoOK(const WindowContext& context)
    : ToolWindow(context, "FormVideoOK", {"Vérification de la vidéo et des animations", "Video & animation verification", "Verificación de Video y Animación"})
{
}

} // namespace tiravel
