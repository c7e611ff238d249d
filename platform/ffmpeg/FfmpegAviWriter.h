#pragma once

#include "platform/MediaPlayer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace tiravel {

// Writes pictures into an AVI file with the Motion JPEG codec (every frame a
// key frame, so a player can step or seek to any frame), the format of the
// bundled animations and videos; optionally with a 16-bit mono sound track.
class FfmpegAviWriter {
public:
    FfmpegAviWriter();
    ~FfmpegAviWriter();
    FfmpegAviWriter(const FfmpegAviWriter&) = delete;
    FfmpegAviWriter& operator=(const FfmpegAviWriter&) = delete;

    // width and height even; false with errorText() when the file cannot be made.
    // A sample rate above 0 adds a sound track (uncompressed 16-bit mono).
    bool open(const std::string& path, int width, int height, int framesPerSecond, int soundSampleRate = 0);
    // One picture of the open size.
    bool write(const VideoFrame& frame);
    // The next samples of the sound track; write them along with the
    // pictures they go with, so that the file interleaves the two.
    bool writeSound(const std::int16_t* samples, std::size_t count);
    // Writes the end of the file; false when it could not.
    bool finish();
    const std::string& errorText() const { return error_; }

private:
    struct Encoder;
    bool encode(bool flush);
    static bool addSoundStream(Encoder& e, int sampleRate);

    std::unique_ptr<Encoder> encoder_;
    std::string error_;
};

} // namespace tiravel
