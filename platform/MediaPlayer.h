#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tiravel {

// One decoded picture: width x height pixels, rows top to bottom, each pixel
// 0xFFRRGGBB.
struct VideoFrame {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels;
};

// The sound track of a video, decoded whole: 16-bit mono samples at the
// file's own rate (channels are averaged). Empty when the file has none.
struct SoundTrack {
    std::int32_t sampleRate = 0;
    std::vector<std::int16_t> samples;
};

// Plays a video file (the animations and the videos of the video folder) a
// frame at a time in the caller's thread: nothing runs behind the caller's
// back, so a frame is shown only when the caller steps or ticks. Every
// failure (missing file, unknown format, no codec, broken data) is a false
// return with errorText() set; none throws or blocks.
class MediaPlayer {
public:
    virtual ~MediaPlayer() = default;

    // Opens the file and decodes its first picture (frame 1, at its natural
    // size). False, with nothing open, when the file cannot be played.
    virtual bool open(const std::string& path) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // The last decoded picture; empty when nothing is open.
    virtual const VideoFrame& frame() const = 0;
    // Frames shown since open: 1 after open.
    virtual std::int32_t framesShown() const = 0;
    // Frames per second of the file (25 when the file does not say).
    virtual double frameRate() const = 0;
    // The open file's sound track, decoded at open; empty when the file has
    // none, when it cannot be decoded, or when nothing is open. Pictures play
    // without it: whoever wants it heard plays it alongside.
    virtual const SoundTrack& soundTrack() const = 0;

    // Decodes the next picture. False at the end of the file (the picture
    // stays) or on a decoding error (errorText set, the player closed).
    virtual bool step() = 0;

    // Playing: play(nowMs) starts, tick(nowMs) decodes the pictures due at
    // the file's frame rate; at the end of the file or on an error the
    // player stops and calls the stop handler once.
    virtual void play(std::int64_t nowMs) = 0;
    virtual void tick(std::int64_t nowMs) = 0;
    virtual void stop() = 0;
    virtual bool playing() const = 0;
    void setStopHandler(std::function<void()> handler) { onStop_ = std::move(handler); }

    // Why the last open or step failed; empty when it did not.
    virtual const std::string& errorText() const = 0;

protected:
    void notifyStop()
    {
        if (onStop_)
            onStop_();
    }

private:
    std::function<void()> onStop_;
};

} // namespace tiravel
