#include "TFormVideos.h"

namespace tiravel {

TFormVideos::TFormVideos(const WindowContext& context)
    : ToolWindow(context, "FormVideos", {"Vidéos", "Videos", "Vídeos"})
{
}

} // namespace tiravel
