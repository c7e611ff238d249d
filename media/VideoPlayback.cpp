#include "VideoPlayback.h"

#include "platform/MediaPlayer.h"

namespace tiravel {

VideoPlayback::VideoPlayback(MediaPlayer& player)
    : player_(player)
{
}

VideoPlayback::Start VideoPlayback::run(const std::string& path, std::int64_t nowMs)
{
    if (busy())
        return Start::Busy;
    watchdogStartMs_ = nowMs;
    if (!player_.open(path))
        return Start::Failed;
    player_.play(nowMs);
    if (!player_.playing()) {
        player_.close();
        return Start::Failed;
    }
    playing_ = true;
    return Start::Playing;
}

VideoPlayback::Event VideoPlayback::tick(std::int64_t nowMs)
{
    if (!busy())
        return Event::None;
    if (playing_) {
        player_.tick(nowMs);
        if (!player_.playing()) {
            finish();
            return Event::Ended;
        }
    }
    if (nowMs - watchdogStartMs_ >= kWatchdogMs) {
        finish();
        return Event::WatchdogFired;
    }
    return Event::None;
}

void VideoPlayback::stop()
{
    if (busy())
        finish();
}

void VideoPlayback::finish()
{
    if (playing_)
        player_.close();
    playing_ = false;
    watchdogStartMs_ = -1;
}

} // namespace tiravel
