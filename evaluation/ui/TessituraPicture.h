#pragma once

#include "core/LanguageTexts.h"

class QImage;

namespace tiravel {

// Paints the reference picture of a tessitura tab: for each voice type of
// the category (0 men, 1 women, 2 children), its range in mechanism I and
// mechanism II, the passage between them, the usual speaking pitch and the
// exceptional range, on the same logarithmic 60-1300 Hz axis as the
// histograms below it. Approximate reference values, drawn by the program.
void paintTessitura(QImage& image, int category, Language language);

} // namespace tiravel
