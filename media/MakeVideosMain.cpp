// Writes the videos of the video library, drawn and voiced by the program:
//   tiravel4-make-videos video-folder category index   one video (category 0 normal, 1 radioscopy, 2 pathology)
//   tiravel4-make-videos --readme video-folder         the folder's note on this material
#include "media/VideoLibrary.h"
#include "media/VideoScripts.h"
#include "media/ui/VideoScenes.h"
#include "platform/ffmpeg/FfmpegAviWriter.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace tiravel;

// The sound track is synthesised once. Then, for each frame, the scene is drawn at time i / fps,
// copied into the frame, and written followed by that frame's slice of sound. The first failure
// prints the writer's error text and stops; otherwise the result of finish is returned.
bool writeVideo(const std::filesystem::path& file, VideoCategory category, std::int32_t index)
{
    FfmpegAviWriter writer;
    if (!writer.open(file.string(), kVideoWidth, kVideoHeight, kVideoFramesPerSecond, kVideoSampleRate)) {
        std::fprintf(stderr, "%s\n", writer.errorText().c_str());
        return false;
    }
    const std::vector<std::int16_t> sound = videoSoundTrack(videoScript(category, index));
    const auto frames = static_cast<std::int32_t>(kVideoSeconds * kVideoFramesPerSecond);
    // Integer division drops any remainder per frame. The last frame below makes up for this by
    // writing every sample left.
    const std::size_t samplesPerFrame = kVideoSampleRate / kVideoFramesPerSecond;
    VideoFrame frame;
    frame.width = kVideoWidth;
    frame.height = kVideoHeight;
    frame.pixels.resize(static_cast<std::size_t>(kVideoWidth) * kVideoHeight);
    for (std::int32_t i = 0; i < frames; ++i) {
        const QImage image = drawVideoScene(category, index, static_cast<double>(i) / kVideoFramesPerSecond,
            kVideoWidth, kVideoHeight);
        // Rows are copied one by one through constScanLine, kVideoWidth × 4 bytes each, that is
        // four bytes per pixel.
        for (int y = 0; y < kVideoHeight; ++y)
            std::memcpy(&frame.pixels[static_cast<std::size_t>(y) * kVideoWidth], image.constScanLine(y),
                kVideoWidth * 4u);
        const std::size_t first = static_cast<std::size_t>(i) * samplesPerFrame;
        // Every frame but the last takes samplesPerFrame samples starting at i × samplesPerFrame.
        // The last takes the rest of the track, so no sound is cut off by the rounding above.
        const std::size_t count = i + 1 == frames ? sound.size() - first : samplesPerFrame;
        // Each frame is written before its sound slice, keeping picture and sound interleaved
        // frame by frame.
        if (!writer.write(frame) || !writer.writeSound(sound.data() + first, count)) {
            std::fprintf(stderr, "%s\n", writer.errorText().c_str());
            return false;
        }
    }
    return writer.finish();
}

constexpr const char* kReadme =
    "Synthetic material - not recordings of patients\n"
    "===============================================\n"
    "\n"
    "Every file of this folder was drawn and voiced by the program when it was built:\n"
    "\n"
    "- CVnormal_0.AVI ... CVnormal_18.AVI, CVvr_0.AVI, CVvr_1.AVI, CVpatho_0.AVI ... CVpatho_19.AVI:\n"
    "  the video library. Each is a schematic illustration (a larynx seen from above,\n"
    "  or a swallow in profile) with a synthesized voice track, titled\n"
    "  \"synthetic illustration\" on the picture. They are NOT endoscopies or\n"
    "  radioscopies and show no real patient.\n"
    "- locomotive.AVI, voiture.AVI ... and their _hd versions: the animations of the\n"
    "  breath and articulation exercises.\n"
    "\n"
    "Using your own recordings\n"
    "-------------------------\n"
    "A clinic replaces any video with its own recording by saving it in this folder\n"
    "under the same file name (for example CVpatho_0.AVI for \"Bilateral nodules\").\n"
    "The position of an item in its list gives its number, counted from 0. Save\n"
    "AVI files in Motion JPEG (or another codec FFmpeg reads) of at most 10 seconds:\n"
    "the video window stops a video after 10 seconds. The commentary beside the\n"
    "picture stays the program's own. The video window plays the pictures with\n"
    "the file's sound track (any sample rate; a stereo track is heard in mono).\n"
    "\n"
    "With the ffmpeg program, for example:\n"
    "  ffmpeg -i recording.mp4 -t 10 -vf scale=320:-2 -c:v mjpeg -q:v 5 -c:a pcm_s16le CVpatho_0.AVI\n"
    "\n"
    "On an installed program this folder is copied for each user to\n"
    "~/.local/share/tiravel4/div_tiravel/video: save your recordings there. A later\n"
    "version of the program adds missing files but never replaces one you saved.\n";

} // namespace

int main(int argc, char** argv)
{
    // The README mode exits before the QGuiApplication is created. Its exit status reflects
    // whether the stream is still good after writing.
    if (argc == 3 && std::strcmp(argv[1], "--readme") == 0) {
        std::filesystem::create_directories(argv[2]);
        std::ofstream out(std::filesystem::path(argv[2]) / "README.txt", std::ios::binary);
        out << kReadme;
        return out ? 0 : 1;
    }
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s video-folder category index | --readme video-folder\n", argv[0]);
        return 2;
    }
    // atoi gives 0 for text that is not a number, so an unreadable category or index becomes 0.
    const int category = std::atoi(argv[2]);
    const int index = std::atoi(argv[3]);
    if (category < 0 || category > 2)
        return 2;
    // The checked 0..2 number selects the category from kVideoCategories: 0 normal, 1 radioscopy,
    // 2 pathology.
    const auto which = kVideoCategories[static_cast<std::size_t>(category)];
    // The index is checked against that category's videoCount before anything is drawn.
    // Out-of-range arguments exit with status 2 and print no message.
    if (index < 0 || index >= videoCount(which))
        return 2;
    // The application object is built only on the video path, before any scene is drawn, and lives
    // until main returns.
    QGuiApplication application(argc, argv);
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    // The output name comes from videoFileName, so a file saved under that name in the folder is
    // replaced.
    return writeVideo(folder / videoFileName(which, index), which, index) ? 0 : 1;
}
