// Writes the bundled media of the therapy exercises, drawn and synthesised
// by the program itself:
//   tiravel4-make-animations video-folder index   animation index (0..7) in both sizes
//   tiravel4-make-animations --stop-sound file    the end sound of the breath exercise
#include "audio/WavWriter.h"
#include "platform/ffmpeg/FfmpegAviWriter.h"
#include "therapy/Animations.h"
#include "therapy/ui/AnimationScenes.h"

#include <QGuiApplication>
#include <QImage>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// 250 frames at 25 per second make every animation exactly 10 seconds long.
constexpr int kFrames = 250;
constexpr int kFramesPerSecond = 25;

// Renders each frame with drawAnimationScene and copies it into one reused VideoFrame. A failure
// to open or to write prints the writer's error text to stderr and returns false; otherwise the
// result is that of finish().
bool writeAnimation(const std::filesystem::path& file, int animation, int width, int height)
{
    tiravel::FfmpegAviWriter writer;
    if (!writer.open(file.string(), width, height, kFramesPerSecond)) {
        std::fprintf(stderr, "%s\n", writer.errorText().c_str());
        return false;
    }
    tiravel::VideoFrame frame;
    frame.width = width;
    frame.height = height;
    frame.pixels.resize(static_cast<std::size_t>(width) * height);
    for (int i = 0; i < kFrames; ++i) {
        const QImage image = tiravel::drawAnimationScene(animation, i, kFrames, width, height);
        // Copies width x 4 bytes from each scanline start, taking 4 bytes per pixel, rather than
        // assuming the image rows lie back to back.
        for (int y = 0; y < height; ++y)
            std::memcpy(&frame.pixels[static_cast<std::size_t>(y) * width], image.constScanLine(y), width * 4u);
        if (!writer.write(frame)) {
            std::fprintf(stderr, "%s\n", writer.errorText().c_str());
            return false;
        }
    }
    return writer.finish();
}

// A short, friendly end sound: a kangaroo's hop up (a rising glide) and a
// bright two-note chime, 0.9 s at 22050 Hz.
std::vector<std::int16_t> stopSound()
{
    constexpr double kRate = 22050;
    constexpr double kPi = 3.14159265358979323846;
    // 0.9 x 22050 = 19845 samples.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(0.9 * kRate));
    double phase = 0;
    for (std::size_t n = 0; n < samples.size(); ++n) {
        const double t = n / kRate;
        double v = 0;
        if (t < 0.25) {
            // Accumulating the phase, rather than computing it from t, lets the pitch glide from
            // 250 Hz to 1150 Hz without jumps; at t = 0.125 s it is 700 Hz. The sine envelope
            // rises from 0 to full at 0.125 s and returns to 0 at 0.25 s.
            phase += 2 * kPi * (250 + 900 * t / 0.25) / kRate;
            v = 0.5 * std::sin(phase) * std::sin(kPi * t / 0.25);
        } else {
            // The note at 784 Hz plays from 0.25 s and the one at 1047 Hz from 0.5 s. Each decays
            // as exp(-5 x time since its own start) and carries a second harmonic at 0.3 of its
            // strength.
            const double note = t < 0.5 ? 784 : 1047;
            const double since = t < 0.5 ? t - 0.25 : t - 0.5;
            v = 0.45 * std::exp(-5 * since) * (std::sin(2 * kPi * note * t) + 0.3 * std::sin(4 * kPi * note * t));
        }
        // Clamped to -1..1 and scaled by 24000, which stays inside the int16 range.
        samples[n] = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 24000));
    }
    return samples;
}

} // namespace

int main(int argc, char** argv)
{
    // The sound option is checked first and needs no QGuiApplication.
    if (argc == 3 && std::strcmp(argv[1], "--stop-sound") == 0)
        return tiravel::writeWav16Mono(argv[2], stopSound(), 22050) ? 0 : 1;
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s video-folder index | --stop-sound file\n", argv[0]);
        return 2;
    }
    QGuiApplication application(argc, argv);
    const std::filesystem::path folder = argv[1];
    // atoi returns 0 for text that is no number, which selects animation 0. Indices outside 0..7
    // get an empty stem and exit with status 2.
    const int animation = std::atoi(argv[2]);
    const std::string stem = tiravel::animationStem(animation);
    if (stem.empty())
        return 2;
    std::filesystem::create_directories(folder);
    // The && skips the HD file when the standard one fails. Exit status is 0 on success, 1 on a
    // write failure and 2 for bad arguments.
    const bool ok = writeAnimation(folder / (stem + ".AVI"), animation, 400, 300)
        && writeAnimation(folder / (stem + "_hd.AVI"), animation, 560, 420);
    return ok ? 0 : 1;
}
