#pragma once

#include <cstdint>
#include <string>

namespace tiravel {

class MediaPlayer;

// One video of the library at a time through the shared media player, with
// the watchdog that gives the window back after at most 10 seconds. Idle, or
// busy from run() until the video ends or the watchdog fires; while busy the
// category lists are disabled and a second run() does nothing. A video the
// player cannot open leaves the window busy, without playing, until the
// watchdog fires, so the lists always come back.
class VideoPlayback {
public:
    static constexpr std::int64_t kWatchdogMs = 10000;

    enum class Start {
        Busy,    // a video is already playing: nothing done
        Failed,  // the player could not open or play it
        Playing, // started
    };
    // What a tick saw.
    enum class Event {
        None,
        Ended,         // the player stopped at the end of the video (or on a broken picture)
        WatchdogFired, // 10 seconds passed: the player was closed
    };

    explicit VideoPlayback(MediaPlayer& player);

    // Opens the file and plays it from nowMs; starts the watchdog either way.
    Start run(const std::string& path, std::int64_t nowMs);
    // Decodes the pictures due at nowMs and checks the watchdog.
    Event tick(std::int64_t nowMs);
    // The window goes away: the player is closed and the state idle.
    void stop();

    // A video is marked as playing.
    bool playing() const { return playing_; }
    // The watchdog runs (playing, or after a failed start).
    bool busy() const { return watchdogStartMs_ >= 0; }
    bool listsEnabled() const { return !busy(); }

private:
    void finish();

    MediaPlayer& player_;
    bool playing_ = false;
    std::int64_t watchdogStartMs_ = -1;
};

} // namespace tiravel
