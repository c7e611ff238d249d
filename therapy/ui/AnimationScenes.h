#pragma once

#include <QImage>

namespace tiravel {

// The bundled animations, drawn by the program: frame `frame` (0-based) of
// `frameCount` of animation `animation` (0 locomotive, 1 voiture, 2 serpent,
// 3 abeille, 4 bateau, 5 grenouille, 6 cheval, 7 charavoile). The subject
// crosses the picture from left to right, so that every step visibly
// advances it and the last frame shows it at the finish flag.
QImage drawAnimationScene(int animation, int frame, int frameCount, int width, int height);

} // namespace tiravel
