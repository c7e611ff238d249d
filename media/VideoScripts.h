#pragma once

#include "VideoLibrary.h"

#include <cstdint>
#include <vector>

namespace tiravel {

// What the build draws and voices for each video of the library: a
// schematic larynx seen from above doing the task of the item (the
// pathologies' lesion drawn where it sits), or a swallow seen in profile
// for the radioscopies. The material is a synthetic illustration, made to
// be replaced by the clinic's own recordings under the same file names.

// The task the larynx (or the swallow) performs over the video.
enum class VideoGesture {
    Sustained, Scale, Laugh, Cough, Breathing, RegisterChange, ClosedEffort, Crescendo, Vibrato, Covered,
    HemSniff, Straw, SoftOnset, Siren, Vibrator, Swallow, ThickSwallow,
};

// What is drawn on the folds. The sides are the patient's: the right fold is
// on the left of the picture, as the examiner faces the patient.
enum class Lesion { None, Nodules, Polyp, Edema, Cyst, Papilloma, Carcinoma, Granuloma, Redness, Sulcus, Web,
    StriaeAndCyst, Hematoma };
enum class Side { Right, Left, Both };

struct VideoScript {
    VideoGesture gesture = VideoGesture::Sustained;
    double f0Hz = 200;          // the usual pitch of the voice
    Lesion lesion = Lesion::None;
    Side side = Side::Both;
    double position = 0.35;     // along the fold: 0 at the front commissure, 1 at the arytenoid
    double jitter = 0.002;      // relative random change of each period
    double shimmer = 0.02;      // relative random change of each period's amplitude
    double breath = 0.02;       // breath noise, relative to the voice
    double tremorHz = 0;        // a slow swing of pitch and loudness
    bool spasms = false;        // the voice is cut by tight closures
    bool stillFold = false;     // the patient's left fold does not move (paralysis)
    double gap = 0;             // width of the chink left at closure, 0..1
};

inline constexpr double kVideoSeconds = 8.0;
inline constexpr std::int32_t kVideoFramesPerSecond = 15;
inline constexpr std::int32_t kVideoWidth = 320;
inline constexpr std::int32_t kVideoHeight = 240;
inline constexpr std::int32_t kVideoSampleRate = 22050;

const VideoScript& videoScript(VideoCategory category, std::int32_t index);

// The larynx at a moment of a video, for the picture.
struct FoldPose {
    double abduction = 0; // 0: folds together at the midline; 1: wide open for a deep breath
    double vibration = 0; // 0..1: how far the folds swing apart in a vibration cycle
    double phase = 0;     // 0..1 in the (slowed) vibration cycle
    double stretch = 0;   // 0..1: how much the folds are lengthened (high pitch)
    double squeeze = 0;   // 0..1: the ventricular bands pressing in (effort, cough)
    double f0Hz = 0;      // the pitch sounding, 0 when silent
};
// The vibration is slowed to a few cycles a second, as a stroboscope shows it.
FoldPose foldPose(const VideoScript& script, double seconds);

// The swallow at a moment of a radioscopy: 0 before, rising to 1 as the
// bolus reaches the oesophagus, back to 0 after.
struct SwallowPose {
    double bolus = 0;     // 0: in the mouth, 1: in the oesophagus; along the path
    double elevation = 0; // 0..1: larynx raised, epiglottis tilted
    bool visible = false; // a bolus is on its way
};
SwallowPose swallowPose(const VideoScript& script, double seconds);

// The sound of the task, kVideoSeconds long at kVideoSampleRate, 16-bit mono.
std::vector<std::int16_t> videoSoundTrack(const VideoScript& script);

} // namespace tiravel
