#pragma once

#include "platform/SoundPlayer.h"

#include <string>
#include <vector>

namespace tiravel::test {

// Remembers the sounds it is asked to play; a sound plays until stopped.
class RecordingSoundPlayer final : public SoundPlayer {
public:
    void playAsync(const std::string& wavPath) override
    {
        played.push_back(wavPath);
        playing_ = true;
    }
    void stop() override
    {
        ++stops;
        playing_ = false;
    }
    bool playing() const override { return playing_; }
    std::vector<std::string> played;
    int stops = 0;

private:
    bool playing_ = false;
};

} // namespace tiravel::test
