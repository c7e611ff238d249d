#pragma once

#include "media/VideoLibrary.h"

#include <QImage>

namespace tiravel {

// Picture of a library video at a moment, drawn by the program: the larynx
// seen from above doing the item's task, with the pathology's lesion, or a
// swallow in profile; titled with the item's name as a synthetic illustration.
QImage drawVideoScene(VideoCategory category, std::int32_t index, double seconds, int width, int height);

} // namespace tiravel
