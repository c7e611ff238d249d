#pragma once

#include "platform/MediaPlayer.h"

#include <memory>

namespace tiravel {

// The media player on FFmpeg's libraries: the file is demuxed and decoded
// in the caller's thread (one decoder thread, no hidden playback thread), so
// a step decodes exactly one picture and a test counts frames exactly.
class FfmpegMediaPlayer final : public MediaPlayer {
public:
    FfmpegMediaPlayer();
    ~FfmpegMediaPlayer() override;

    bool open(const std::string& path) override;
    void close() override;
    bool isOpen() const override;
    const VideoFrame& frame() const override { return frame_; }
    std::int32_t framesShown() const override { return framesShown_; }
    double frameRate() const override { return frameRate_; }
    const SoundTrack& soundTrack() const override { return track_; }
    bool step() override;
    void play(std::int64_t nowMs) override;
    void tick(std::int64_t nowMs) override;
    void stop() override;
    bool playing() const override { return playing_; }
    const std::string& errorText() const override { return error_; }

private:
    struct Decoder;
    // Decodes the next picture into frame_; false at the end or on an error.
    bool decodeNext();
    bool fail(const std::string& text);

    std::unique_ptr<Decoder> decoder_;
    VideoFrame frame_;
    SoundTrack track_;
    std::int32_t framesShown_ = 0;
    double frameRate_ = 25;
    bool playing_ = false;
    std::int64_t playStartMs_ = 0;
    std::int32_t playStartFrame_ = 0;
    std::string error_;
};

} // namespace tiravel
