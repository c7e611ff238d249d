#pragma once

#include <QtGlobal>
#include <QRgb>

#include <cstdint>
#include <string>

namespace tiravel {

class MediaPlayer;
class PaintBox;
struct WindowContext;

// The colour of the animation panel around (and instead of) the picture.
inline constexpr QRgb kSceneColour = qRgb(0xD0, 0x80, 0x68);

// What showing the first scene of an animation gave.
enum class SceneState {
    Empty,   // no animation chosen, or no video folder
    Missing, // the file is not in the video folder (reported)
    Broken,  // the player could not open it (the video error reported)
    Shown,   // its first picture is in the panel
};

// The first scene of the breath and articulation exercises: the video folder
// made current (its absence reported), the panel filled with the scene
// colour, the animation file (empty: none) opened in the player and its
// first picture drawn; a missing file or a media error is reported with the
// window's caption as heading. While the video check is pending it is asked
// once the picture shows.
SceneState showFirstScene(const WindowContext& context, const std::string& file, PaintBox& panel,
    const std::string& heading);

// The player's picture in the middle of the panel on the scene colour, at its
// natural size, scaled down only when the panel is smaller.
void drawAnimationFrame(PaintBox& panel, const MediaPlayer& player);

// Steps the player once. False on a decoding error: the video error is
// reported and the player is closed. The end of the file is no error (its
// last picture stays).
bool stepAnimation(const WindowContext& context, bool& atEnd);

} // namespace tiravel
