#pragma once

#include "platform/MediaPlayer.h"

#include <memory>
#include <string>

namespace tiravel {

// Writes pictures into an AVI file with the Motion JPEG codec (every frame a
// key frame, so a player can step or seek to any frame), the format of the
// bundled animations.
class FfmpegAviWriter {
public:
    FfmpegAviWriter();
    ~FfmpegAviWriter();
    FfmpegAviWriter(const FfmpegAviWriter&) = delete;
    FfmpegAviWriter& operator=(const FfmpegAviWriter&) = delete;

    // width and height even; false with errorText() when the file cannot be made.
    bool open(const std::string& path, int width, int height, int framesPerSecond);
    // One picture of the open size.
    bool write(const VideoFrame& frame);
    // Writes the end of the file; false when it could not.
    bool finish();
    const std::string& errorText() const { return error_; }

private:
    struct Encoder;
    bool encode(bool flush);

    std::unique_ptr<Encoder> encoder_;
    std::string error_;
};

} // namespace tiravel
