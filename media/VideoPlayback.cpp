/*
 * Runs one library video at a time: run() opens and starts the shared media player and arms a
 * watchdog timestamp, tick() advances decoding and ends the session when the player stops or 10
 * seconds pass, and stop() ends it at once. Busy means watchdogStartMs_ is not -1, so a failed
 * start stays busy until tick() fires the watchdog. The sound track is written to a WAV file at
 * trackPath_ and played beside the pictures; finish() stops it and deletes the file.
 */
#include "VideoPlayback.h"

#include "audio/WavWriter.h"
#include "platform/MediaPlayer.h"
#include "platform/SoundPlayer.h"

#include <filesystem>

namespace tiravel {

VideoPlayback::VideoPlayback(MediaPlayer& player, SoundPlayer& sound, std::string trackPath)
    : player_(player)
    , sound_(sound)
    , trackPath_(std::move(trackPath))
{
}

VideoPlayback::Start VideoPlayback::run(const std::string& path, std::int64_t nowMs)
{
    if (busy())
        return Start::Busy;
    // Set before open so that a failed open or play still leaves the watchdog armed and the lists
    // come back after it fires.
    watchdogStartMs_ = nowMs;
    if (!player_.open(path))
        return Start::Failed;
    player_.play(nowMs);
    if (!player_.playing()) {
        player_.close();
        return Start::Failed;
    }
    playing_ = true;
    startSound();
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
    stopSound();
    if (playing_)
        player_.close();
    playing_ = false;
    watchdogStartMs_ = -1;
}

// A track that cannot be written leaves the video silent: the pictures still play.
void VideoPlayback::startSound()
{
    const SoundTrack& track = player_.soundTrack();
    // An empty track or a non-positive rate writes no file, so soundPlaying_ stays false and
    // stopSound() removes nothing.
    if (track.samples.empty() || track.sampleRate <= 0)
        return;
    if (!writeWav16Mono(trackPath_, track.samples, static_cast<std::uint32_t>(track.sampleRate)))
        return;
    sound_.playAsync(trackPath_);
    soundPlaying_ = true;
}

void VideoPlayback::stopSound()
{
    if (!soundPlaying_)
        return;
    sound_.stop();
    soundPlaying_ = false;
    std::error_code ignored;
    std::filesystem::remove(trackPath_, ignored);
}

} // namespace tiravel
