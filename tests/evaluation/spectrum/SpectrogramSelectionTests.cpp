// The mouse selection on an analysed sound, without a display: click versus
// span, the attack marker, the "out.wav" of a span and its indicators, the
// XOR outline handed to the screen, and the two span buttons.
#include "evaluation/spectrum/SpectrogramSelection.h"

#include "analysis/SoundAnalysis.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

namespace tiravel {
namespace {

namespace fs = std::filesystem;

std::uint32_t le32(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

class SelectionTest : public testing::Test {
protected:
    static constexpr std::int32_t kWidth = 1280;

    SelectionTest()
        : saved_(fs::current_path())
    {
        fs::current_path(folder_.path(""));
        axes_.width = kWidth;
        axes_.height = 400;
    }
    ~SelectionTest() override { fs::current_path(saved_); }

    AnalysisState& analysis() { return fresh_.state; }

    // A sustained voice at 200 Hz after 0.3 s of silence, analysed as a
    // loaded file is.
    void analyse(double seconds)
    {
        test::analyseSustainedVoice(fresh_.engine, seconds);
        selection_.reset();
    }

    SelectionUpdate dragTop(std::int32_t fromX, std::int32_t toX, std::int32_t y = 120)
    {
        selection_.pressTop(fromX, y, axes_);
        selection_.dragTop((fromX + toX) / 2, axes_);
        selection_.dragTop(toX, axes_);
        return selection_.releaseTop(toX, y, axes_);
    }

    std::int32_t sampleAt(std::int32_t x) { return sampleOfX(x, kWidth, analysis().soundLength); }
    std::int32_t frameAt(std::int32_t x) { return frameOfX(x, kWidth, analysis().energyFrameCount); }

    test::TempFolder folder_;
    fs::path saved_;
    test::FreshEngine fresh_;
    test::RecordingErrorReporter errors_;
    SpectrumSelection shown_;
    SpectrogramSelection selection_ {fresh_.engine, shown_, errors_};
    SpectrogramAxes axes_;
};

// A click moves the attack marker to the clicked frame, recomputes the
// attack alteration, analyses the clicked frame again and writes no sound.
TEST_F(SelectionTest, ClickMovesTheAttackMarkerAndAnalysesTheFrame)
{
    analyse(2.0);
    const std::int32_t x = kWidth / 2;
    selection_.pressTop(x, 150, axes_);
    const SelectionUpdate update = selection_.releaseTop(x, 150, axes_);
    EXPECT_EQ(analysis().markerFrames[0], frameAt(x));
    const double attack = analysis().attackAlteration;
    ComputeAttackAlteration(analysis(), frameAt(x));
    EXPECT_EQ(analysis().attackAlteration, attack);
    EXPECT_TRUE(update.attackMoved);
    EXPECT_FALSE(update.indicatorsComputed);
    EXPECT_FALSE(update.drawRect);
    EXPECT_FALSE(fs::exists("out.wav"));
    EXPECT_NEAR(analysis().localF0, 200, 10);
    ASSERT_TRUE(update.clickHz);
    EXPECT_DOUBLE_EQ(*update.clickHz, frequencyOfY(150, axes_));
}

// A drag shorter than 100 samples is a click, however far the mouse went in y.
TEST_F(SelectionTest, SpanBelowOneHundredSamplesIsAClick)
{
    analyse(2.0);
    ASSERT_LT(sampleAt(402) - sampleAt(400), SpectrogramSelection::kShortestSpan);
    const SelectionUpdate update = dragTop(402, 400);
    EXPECT_EQ(analysis().markerFrames[0], frameAt(400));
    EXPECT_FALSE(update.clickHz); // moved two pixels: not a click mark
    EXPECT_FALSE(update.spanShown);
    EXPECT_FALSE(fs::exists("out.wav"));
}

TEST_F(SelectionTest, SpanWritesTheSelectionAndComputesItsIndicators)
{
    analyse(2.0);
    const std::int32_t from = 300;
    const std::int32_t to = 700;
    const SelectionUpdate update = dragTop(to, from); // right to left: the span is ordered
    const std::int32_t first = sampleAt(from);
    const std::int32_t last = sampleAt(to);
    ASSERT_TRUE(fs::exists("out.wav"));
    const std::vector<std::uint8_t> bytes = test::readFile("out.wav");
    ASSERT_GE(bytes.size(), 44u);
    const auto samples = static_cast<std::uint32_t>(last - first - 1);
    EXPECT_EQ(le32(bytes, 40), 2 * samples);
    EXPECT_EQ(le32(bytes, 24), 22050u);
    const auto sampleOut
        = [&](std::size_t i) { return static_cast<std::int16_t>(bytes[44 + 2 * i] | bytes[45 + 2 * i] << 8); };
    EXPECT_EQ(sampleOut(0), static_cast<std::int16_t>(std::nearbyint(analysis().soundBuffer[first] * 500)));
    EXPECT_EQ(sampleOut(samples - 1),
        static_cast<std::int16_t>(std::nearbyint(analysis().soundBuffer[last - 2] * 500)));

    EXPECT_EQ(shown_.selectionDurationMs, static_cast<int>(std::nearbyint(samples * 1000.0 / 22050)));
    EXPECT_EQ(analysis().selectionLength, frameAt(to) - frameAt(from) + 1);
    EXPECT_EQ(analysis().markerFrames[0], frameAt(from));
    ASSERT_TRUE(update.duration);
    EXPECT_EQ(*update.duration, std::make_pair(first, last));
    EXPECT_TRUE(update.indicatorsComputed);
    EXPECT_EQ(update.ratedFrames, std::make_pair(frameAt(from), frameAt(to)));
    EXPECT_TRUE(update.spanShown);
    EXPECT_FALSE(update.offerKeepSelection);
    ASSERT_TRUE(update.drawRect);
    EXPECT_EQ(*update.drawRect, std::make_pair(to, from));
    EXPECT_TRUE(shown_.selectionShown);
}

TEST_F(SelectionTest, SpanOverTwoSecondsOffersToKeepOnlyTheSelection)
{
    analyse(3.0);
    EXPECT_TRUE(dragTop(40, kWidth - 40).offerKeepSelection);
}

// Without "out.wav" the span is outlined and the marker moves, but only the
// attack window's indicators were computed.
TEST_F(SelectionTest, UnwritableSelectionFileStillMovesTheMarkerOnly)
{
    analyse(2.0);
    fs::create_directory("out.wav");
    const SelectionUpdate update = dragTop(200, 800);
    const std::int32_t attack = frameAt(200);
    EXPECT_EQ(analysis().markerFrames[0], attack);
    EXPECT_EQ(shown_.selectionDurationMs, 0);
    EXPECT_FALSE(update.indicatorsComputed);
    EXPECT_TRUE(update.spanShown);
    const auto frames03
        = static_cast<std::int32_t>(std::nearbyint(analysis().energyFrameCount * 0.3 * 22050 / analysis().soundLength));
    EXPECT_EQ(analysis().selectionLength, std::min(attack + frames03, 1000) - attack + 1);
}

// The XOR outline and line are each drawn twice: every one the screen is
// told to draw, it is later told to erase at the same place.
TEST_F(SelectionTest, EachOutlineAndLineIsErasedWhereItWasDrawn)
{
    analyse(2.0);
    const SelectionUpdate first = dragTop(200, 600);
    ASSERT_TRUE(first.drawRect);
    EXPECT_FALSE(first.drawLine);

    SelectionUpdate press = selection_.pressTop(900, 100, axes_);
    ASSERT_TRUE(press.eraseRect);
    EXPECT_EQ(*press.eraseRect, *first.drawRect);
    EXPECT_TRUE(shown_.selectionShown); // the press itself selects
    EXPECT_TRUE(shown_.selecting);

    const SelectionUpdate move1 = selection_.dragTop(850, axes_);
    EXPECT_FALSE(move1.eraseLine);
    EXPECT_EQ(move1.drawLine, 850);
    const SelectionUpdate move2 = selection_.dragTop(820, axes_);
    EXPECT_EQ(move2.eraseLine, 850);
    EXPECT_EQ(move2.drawLine, 820);
    const SelectionUpdate release = selection_.releaseTop(820, 100, axes_);
    EXPECT_EQ(release.eraseLine, 820);

    // A second press with nothing shown erases nothing.
    selection_.forget();
    EXPECT_FALSE(selection_.pressTop(10, 10, axes_).eraseRect);
}

// A plain click selects as a span does, so the selection's sound is the one
// played, from the click; it draws no outline, so the next press erases
// none, while a span's outline is erased by the click that follows it.
TEST_F(SelectionTest, ClickSelectsWithoutAnOutline)
{
    analyse(2.0);
    const SelectionUpdate span = dragTop(200, 600);
    ASSERT_TRUE(span.drawRect);
    EXPECT_EQ(selection_.playStartX(), 200);

    const SelectionUpdate press = selection_.pressTop(700, 100, axes_);
    EXPECT_EQ(press.eraseRect, span.drawRect);
    const SelectionUpdate click = selection_.releaseTop(700, 100, axes_);
    EXPECT_FALSE(click.drawRect);
    EXPECT_TRUE(shown_.selectionShown);
    EXPECT_EQ(selection_.playStartX(), 700);

    EXPECT_FALSE(selection_.pressTop(300, 100, axes_).eraseRect);
    selection_.releaseTop(300, 100, axes_);
    // "Son entier" takes the selection away.
    selection_.wholeSound();
    EXPECT_FALSE(shown_.selectionShown);
}

// The played span starts at its left end whichever way it was dragged, and
// the second after the attack at its first marker.
TEST_F(SelectionTest, PlayStartsAtTheLeftEndOfTheSpan)
{
    analyse(2.0);
    dragTop(400, 800);
    EXPECT_EQ(selection_.playStartX(), 400);
    dragTop(800, 400);
    EXPECT_EQ(selection_.playStartX(), 400);
    const SelectionUpdate second = selection_.oneSecond(kWidth);
    ASSERT_TRUE(second.drawRect);
    EXPECT_EQ(selection_.playStartX(), second.drawRect->first);
}

TEST_F(SelectionTest, ReadoutsUnderTheCursor)
{
    analyse(2.0);
    const std::int32_t x = kWidth / 2;
    const SelectionReadout readout = selection_.readoutTop(x, 200, axes_);
    EXPECT_DOUBLE_EQ(readout.frequencyHz, frequencyOfY(200, axes_));
    ASSERT_TRUE(readout.frameF0);
    EXPECT_EQ(*readout.frameF0, analysis().frameF0[static_cast<std::size_t>(frameAt(x))]);
    ASSERT_TRUE(readout.levelDb);
    EXPECT_GE(*readout.levelDb, -20.0);
    // Far above the box the bin is beyond the spectrum: no stored value.
    EXPECT_FALSE(selection_.readoutTop(x, -2000, axes_).levelDb);
}

TEST_F(SelectionTest, SpanButtonsComputeTheWholeSoundAndTheSecondAfterTheAttack)
{
    analyse(2.0);
    const auto& markers = analysis().markerFrames;
    ASSERT_GT(markers[2], markers[1]);
    const SelectionUpdate second = selection_.oneSecond(kWidth);
    EXPECT_EQ(analysis().selectionLength, markers[2] - markers[1] + 1);
    ASSERT_TRUE(second.drawRect);
    const std::int32_t frames = analysis().energyFrameCount;
    EXPECT_EQ(*second.drawRect,
        std::make_pair(xOfFrame(markers[1], kWidth, frames), xOfFrame(markers[2], kWidth, frames)));
    EXPECT_TRUE(shown_.selectionShown);
    EXPECT_EQ(selection_.rectX0(), second.drawRect->first);

    const SelectionUpdate whole = selection_.wholeSound();
    EXPECT_EQ(analysis().selectionLength, frames);
    EXPECT_EQ(whole.eraseRect, second.drawRect);
    EXPECT_FALSE(whole.drawRect);
    EXPECT_TRUE(whole.indicatorsComputed);
}

// On the patient panel the drag order matters: right to left writes the
// sound but computes nothing.
TEST_F(SelectionTest, PatientPanelSelectionsInDragOrder)
{
    analyse(2.0);
    const std::int32_t frames = analysis().energyFrameCount;
    analysis().noiseSignalRatio = 7.5;
    selection_.pressBottom(700, 100, axes_);
    EXPECT_EQ(selection_.dragDuration(650, kWidth), std::make_pair(sampleAt(700), sampleAt(650)));
    SelectionUpdate update = selection_.releaseBottom(300, 100, axes_);
    EXPECT_LT(analysis().selectionLength, 1);
    EXPECT_EQ(analysis().noiseSignalRatio, 7.5);
    EXPECT_TRUE(fs::exists("out.wav"));
    EXPECT_FALSE(selection_.dragDuration(650, kWidth));

    selection_.pressBottom(300, 100, axes_);
    update = selection_.releaseBottom(700, 100, axes_);
    EXPECT_TRUE(update.indicatorsComputed);
    EXPECT_EQ(update.ratedFrames, std::make_pair(frameAt(300), frameAt(700)));
    EXPECT_FALSE(update.drawRect);
    EXPECT_EQ(analysis().selectionLength, frameOfX(700, kWidth, frames) - frameOfX(300, kWidth, frames) + 1);
}

// A release without a press (the press came while the screen was live)
// changes nothing.
TEST_F(SelectionTest, ReleaseWithoutPressDoesNothing)
{
    analyse(2.0);
    analysis().markerFrames[0] = 42;
    const SelectionUpdate top = selection_.releaseTop(600, 100, axes_);
    const SelectionUpdate bottom = selection_.releaseBottom(600, 100, axes_);
    EXPECT_EQ(analysis().markerFrames[0], 42);
    EXPECT_FALSE(top.duration || top.attackMoved || bottom.duration);
    EXPECT_FALSE(fs::exists("out.wav"));
}

} // namespace
} // namespace tiravel
