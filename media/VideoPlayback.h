#pragma once

#include <cstdint>
#include <string>

namespace tiravel {

class MediaPlayer;
class SoundPlayer;

// One video of the library at a time through the shared media player, with
// the watchdog that gives the window back after at most 10 seconds. Idle, or
// busy from run() until the video ends or the watchdog fires; while busy the
// category lists are disabled and a second run() does nothing. A video the
// player cannot open leaves the window busy, without playing, until the
// watchdog fires, so the lists always come back.
//
// A video's sound track is heard with its pictures: written to a WAV file at
// trackPath when the video starts and played by the sound player from that
// moment, and stopped (the file removed) when the video ends, is stopped or
// the watchdog fires. A file without a sound track plays no sound.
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

    VideoPlayback(MediaPlayer& player, SoundPlayer& sound, std::string trackPath);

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
    void startSound();
    void stopSound();

    MediaPlayer& player_;
    SoundPlayer& sound_;
    std::string trackPath_;
    bool soundPlaying_ = false; // the track was handed to the sound player
    bool playing_ = false;
    std::int64_t watchdogStartMs_ = -1;
};

} // namespace tiravel
