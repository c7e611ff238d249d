#pragma once

#include "platform/MediaPlayer.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tiravel::test {

// A media player that plays any existing file as a video of frameCount
// pictures of 40 x 30 pixels with the sound track a test gives it, and fails on open or after some steps when a
// test says so. It remembers what it was asked.
class ScriptedMediaPlayer final : public MediaPlayer {
public:
    bool open(const std::string& path) override
    {
        opened.push_back(path);
        open_ = false;
        shown_ = 0;
        if (failOpen || !std::filesystem::is_regular_file(path)) {
            error_ = "cannot play " + path;
            return false;
        }
        error_.clear();
        open_ = true;
        shown_ = 1;
        frame_.width = 40;
        frame_.height = 30;
        frame_.pixels.assign(40 * 30, 0xFF204080u);
        return true;
    }
    void close() override
    {
        open_ = false;
        playing_ = false;
        shown_ = 0;
        ++closes;
    }
    bool isOpen() const override { return open_; }
    const VideoFrame& frame() const override { return frame_; }
    std::int32_t framesShown() const override { return shown_; }
    double frameRate() const override { return 25; }
    const SoundTrack& soundTrack() const override { return open_ ? track : noTrack_; }
    bool step() override
    {
        ++stepCalls;
        if (!open_ || shown_ >= frameCount)
            return false;
        if (failAfterSteps >= 0 && stepCalls > failAfterSteps) {
            error_ = "broken picture data";
            close();
            return false;
        }
        ++shown_;
        return true;
    }
    void play(std::int64_t) override { playing_ = open_; }
    void tick(std::int64_t) override {}
    void stop() override { playing_ = false; }
    bool playing() const override { return playing_; }
    const std::string& errorText() const override { return error_; }

    std::int32_t frameCount = 250;
    SoundTrack track; // none unless a test sets one
    bool failOpen = false;
    int failAfterSteps = -1; // step calls that succeed before a decoding error; -1 never
    std::vector<std::string> opened;
    int stepCalls = 0;
    int closes = 0;

private:
    VideoFrame frame_;
    SoundTrack noTrack_;
    bool open_ = false;
    bool playing_ = false;
    std::int32_t shown_ = 0;
    std::string error_;
};

} // namespace tiravel::test
