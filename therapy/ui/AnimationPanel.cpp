/*
 * Shows the exercise animations in a PaintBox. showFirstScene blanks the panel and checks the
 * video folder and the file, then opens the MediaPlayer and draws its first picture. Its result
 * tells at which of these steps it stopped. drawAnimationFrame repaints the panel from the
 * player's current frame. stepAnimation advances the player and tells the end of the file apart
 * from a failure.
 */
#include "AnimationPanel.h"

#include "TherapyMessages.h"
#include "platform/MediaPlayer.h"
#include "shell/DataFolders.h"
#include "shell/ProgramState.h"
#include "shell/ui/Navigator.h"
#include "shell/ui/PaintBox.h"
#include "shell/ui/VideoError.h"
#include "shell/ui/WindowContext.h"

#include <QPainter>

#include <filesystem>

namespace tiravel {

SceneState showFirstScene(const WindowContext& context, const std::string& file, PaintBox& panel,
    const std::string& heading)
{
    MediaPlayer& player = context.mediaPlayer;
    panel.syncImageSize();
    // The panel is cleared before any check, so an empty, missing or broken scene leaves only the
    // scene colour.
    panel.image().fill(kSceneColour);
    panel.update();
    if (!context.folders.enterVideoFolder() || file.empty()) {
        player.close();
        return SceneState::Empty;
    }
    const Language language = context.state.language();
    const std::filesystem::path path = context.folders.path("video") / file;
    std::error_code ignored;
    // The error_code overload keeps a filesystem failure from throwing; such a failure is treated
    // as a missing file.
    if (!std::filesystem::is_regular_file(path, ignored)) {
        player.close();
        showMissingAnimation(context.errors, language, file, heading);
        return SceneState::Missing;
    }
    if (!player.open(path.string())) {
        showVideoError(context.errors, language);
        return SceneState::Broken;
    }
    drawAnimationFrame(panel, player);
    if (context.state.referenceFiles.videoListMissing) {
        context.state.videoCheckQuestion = VideoCheckQuestion::Animation;
        context.navigator.showModal(WindowId::VideoOK, Preparation::Options);
    }
    return SceneState::Shown;
}

void drawAnimationFrame(PaintBox& panel, const MediaPlayer& player)
{
    panel.syncImageSize();
    QImage& image = panel.image();
    image.fill(kSceneColour);
    const VideoFrame& frame = player.frame();
    // The size check keeps the QImage wrapper below from reading past the end of the frame's pixel
    // buffer.
    if (player.isOpen() && frame.width > 0 && frame.height > 0
        && frame.pixels.size() >= static_cast<std::size_t>(frame.width) * frame.height) {
        // The decoded pixels are 0xFFRRGGBB, the layout of a 32-bit RGB image.
        const QImage picture(reinterpret_cast<const uchar*>(frame.pixels.data()), frame.width, frame.height,
            frame.width * 4, QImage::Format_RGB32);
        QSize size(frame.width, frame.height);
        // A frame is only ever shrunk. For example, a 320x240 frame in a 200x200 panel becomes
        // 200x150, drawn at (0, 25). A smaller frame keeps its size and is centred.
        if (size.width() > image.width() || size.height() > image.height())
            size = size.scaled(image.size(), Qt::KeepAspectRatio);
        const QRect target((image.width() - size.width()) / 2, (image.height() - size.height()) / 2, size.width(),
            size.height());
        QPainter p(&image);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, picture);
    }
    panel.update();
}

bool stepAnimation(const WindowContext& context, bool& atEnd)
{
    MediaPlayer& player = context.mediaPlayer;
    atEnd = false;
    if (player.step())
        return true;
    // A failed step on a player that is still open means the last picture was reached; a failed
    // step on a closed player is an error.
    if (player.isOpen()) {
        atEnd = true;
        return true;
    }
    showVideoError(context.errors, context.state.language());
    return false;
}

} // namespace tiravel
