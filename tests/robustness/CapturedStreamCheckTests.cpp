// The soak tool's count of lost, repeated and reordered capture buffers:
// what it reports is only worth reading if each fault shows as a break.
#include "bench/CheckedMicrophone.h"
#include "support/TestNames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace tiravel {
namespace {

using bench::CapturedStreamCheck;

constexpr std::size_t kLoopSamples = 5000;
constexpr std::size_t kBuffer = 500;

std::vector<std::int16_t> noiseLoop()
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> sample(-8000, 8000);
    std::vector<std::int16_t> loop(kLoopSamples);
    for (auto& value : loop)
        value = static_cast<std::int16_t>(sample(random) | 1); // never 0: silence is skipped
    return loop;
}

// Buffer n of the captured stream: kBuffer samples of the loop from a start
// place, going round the loop's end.
std::vector<std::int16_t> buffer(const std::vector<std::int16_t>& loop, std::size_t n)
{
    std::vector<std::int16_t> samples(kBuffer);
    for (std::size_t i = 0; i < kBuffer; ++i)
        samples[i] = loop[(1234 + n * kBuffer + i) % loop.size()];
    return samples;
}

struct StreamCase {
    std::string name;
    std::vector<int> order; // buffers delivered, by number; -1 is silence, -2 samples never fed
    long breaks;
    long unplacedSamples = 0;
};

class CapturedStream : public ::testing::TestWithParam<StreamCase> {};

TEST_P(CapturedStream, CountsEachFaultAsABreak)
{
    const std::vector<std::int16_t> loop = noiseLoop();
    CapturedStreamCheck check(loop);
    long samples = 0;
    for (const int n : GetParam().order) {
        std::vector<std::int16_t> delivered(kBuffer, n == -2 ? 12345 : 0);
        if (n >= 0)
            delivered = buffer(loop, static_cast<std::size_t>(n));
        check.check(delivered.data(), delivered.size());
        samples += n >= 0 ? static_cast<long>(kBuffer) : 0;
    }
    EXPECT_EQ(check.breaks, GetParam().breaks);
    EXPECT_EQ(check.unplacedSamples, GetParam().unplacedSamples);
    EXPECT_EQ(check.buffers, static_cast<long>(GetParam().order.size()));
    if (GetParam().breaks == 0) {
        EXPECT_EQ(check.checkedSamples, samples);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, CapturedStream,
    ::testing::Values(StreamCase {"InOrderRoundTheLoop", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 0},
        StreamCase {"SilenceBeforeTheVoice", {-1, -1, 0, 1, 2}, 0}, StreamCase {"LostBuffer", {0, 1, 3, 4}, 1},
        StreamCase {"RepeatedBuffer", {0, 1, 1, 2}, 1}, StreamCase {"SwappedBuffers", {0, 1, 3, 2, 4}, 3},
        StreamCase {"SamplesNeverFed", {0, 1, -2, 3}, 1, static_cast<long>(kBuffer)}),
    [](const auto& info) { return info.param.name; });

TEST(CapturedStream, ANewCaptureMayStartAnywhereInTheLoop)
{
    const std::vector<std::int16_t> loop = noiseLoop();
    CapturedStreamCheck check(loop);
    check.check(buffer(loop, 0).data(), kBuffer);
    check.restart();
    check.check(buffer(loop, 5).data(), kBuffer);
    check.check(buffer(loop, 6).data(), kBuffer);
    EXPECT_EQ(check.breaks, 0);
    EXPECT_EQ(check.checkedSamples, static_cast<long>(3 * kBuffer));
}

} // namespace
} // namespace tiravel
