// The cost of the library videos the build draws: the voice track, one
// picture, and a whole video (track, 120 pictures, Motion JPEG file); and
// the start of a video in the video window.
#include "SilentServices.h"
#include "media/VideoPlayback.h"
#include "media/VideoScripts.h"
#include "media/ui/VideoScenes.h"
#include "platform/SoundPlayer.h"
#include "platform/ffmpeg/FfmpegAviWriter.h"
#include "platform/ffmpeg/FfmpegMediaPlayer.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>

namespace {

using namespace tiravel;

// Normal phonation, the swallow and spasmodic dysphonia: the three kinds of picture.
constexpr std::pair<VideoCategory, std::int32_t> kVideos[] = {
    {VideoCategory::Normal, 0}, {VideoCategory::Radioscopy, 0}, {VideoCategory::Pathology, 8}};

void BM_VideoSoundTrack(benchmark::State& bench)
{
    const auto [category, index] = kVideos[bench.range(0)];
    for (auto _ : bench)
        benchmark::DoNotOptimize(videoSoundTrack(videoScript(category, index)));
}
BENCHMARK(BM_VideoSoundTrack)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_VideoPicture(benchmark::State& bench)
{
    const auto [category, index] = kVideos[bench.range(0)];
    double t = 0;
    for (auto _ : bench) {
        benchmark::DoNotOptimize(drawVideoScene(category, index, t, kVideoWidth, kVideoHeight));
        t = t < kVideoSeconds - 0.1 ? t + 1.0 / kVideoFramesPerSecond : 0;
    }
}
BENCHMARK(BM_VideoPicture)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// Draws and voices one library video into file, as the build does.
void writeLibraryVideo(VideoCategory category, std::int32_t index, const std::filesystem::path& file)
{
    const auto frames = static_cast<std::int32_t>(kVideoSeconds * kVideoFramesPerSecond);
    const std::size_t samplesPerFrame = kVideoSampleRate / kVideoFramesPerSecond;
    VideoFrame frame;
    frame.width = kVideoWidth;
    frame.height = kVideoHeight;
    frame.pixels.resize(static_cast<std::size_t>(kVideoWidth) * kVideoHeight);
    const std::vector<std::int16_t> sound = videoSoundTrack(videoScript(category, index));
    FfmpegAviWriter writer;
    writer.open(file.string(), kVideoWidth, kVideoHeight, kVideoFramesPerSecond, kVideoSampleRate);
    for (std::int32_t i = 0; i < frames; ++i) {
        const QImage image = drawVideoScene(category, index, double(i) / kVideoFramesPerSecond, kVideoWidth,
            kVideoHeight);
        for (int y = 0; y < kVideoHeight; ++y)
            std::memcpy(&frame.pixels[static_cast<std::size_t>(y) * kVideoWidth], image.constScanLine(y),
                kVideoWidth * 4u);
        writer.write(frame);
        writer.writeSound(sound.data() + static_cast<std::size_t>(i) * samplesPerFrame, samplesPerFrame);
    }
    writer.finish();
}

void BM_LibraryVideoFile(benchmark::State& bench)
{
    const auto [category, index] = kVideos[bench.range(0)];
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "tiravel-bench-video.AVI";
    for (auto _ : bench)
        writeLibraryVideo(category, index, file);
    bench.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
    std::filesystem::remove(file);
}
BENCHMARK(BM_LibraryVideoFile)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Plays nothing: the start of a video is measured without the sound output.
class QuietSoundPlayer final : public SoundPlayer {
public:
    void playAsync(const std::string&) override {}
    void stop() override {}
    bool playing() const override { return false; }
};

// What the therapist waits for after choosing a video: the file opened, its
// first picture and its whole voice track decoded, the track written for the
// sound player; then the video stopped.
void BM_StartLibraryVideo(benchmark::State& bench)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const std::filesystem::path file = folder / "tiravel-bench-start.AVI";
    writeLibraryVideo(VideoCategory::Normal, 0, file);
    FfmpegMediaPlayer player;
    QuietSoundPlayer sound;
    VideoPlayback playback(player, sound, (folder / "tiravel-bench-start.wav").string());
    for (auto _ : bench) {
        if (playback.run(file.string(), 0) != VideoPlayback::Start::Playing)
            bench.SkipWithError("the video did not start");
        playback.stop();
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_StartLibraryVideo)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks<QGuiApplication>(argc, argv);
}
