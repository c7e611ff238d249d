// The spectrum screen on an analysed sound: the stored-frame redraw with its
// markers, mouse selections with their readouts and the "out.wav" they
// write, and the span buttons.
#include "UiTestSupport.h"

#include "core/NumberFormat.h"
#include "evaluation/spectrum/SpectrogramGeometry.h"
#include "evaluation/spectrum/SpectrumColors.h"
#include "evaluation/spectrum/ui/IndicatorPanel.h"
#include "evaluation/spectrum/ui/SpectrumButtonPanel.h"
#include "evaluation/spectrum/ui/TFormSpectrumRT.h"
#include "shell/ui/PaintBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <filesystem>
#include <vector>

namespace tiravel {
namespace {

namespace fs = std::filesystem;

// The colour constants are BGR values, so their components are swapped into a QRgb that can be
// compared with QImage::pixel.
QRgb rgbOf(BgrColor color)
{
    return qRgb(redOf(color), greenOf(color), blueOf(color));
}

class SpectrumSelections : public testing::Test {
protected:
    SpectrumSelections()
    {
        // The design size, set before FormResize as in the other screen tests, so the paint boxes
        // match it.
        window().resize(1280, 860);
        window().UpdateOptions();
        window().FormResize();
    }

    TFormSpectrumRT& window() { return program->spectrumRT(); }
    SpectrumButtonPanel& buttons() { return window().buttons(); }
    AnalysisState& analysis() { return program.analysis(); }
    QImage& top() { return window().PaintEnergyTop().image(); }
    // The spectrogram's width, which every x-to-sample and x-to-frame mapping below depends on.
    int width() { return top().width(); }

    // A sustained voice after 0.3 s of silence, analysed as a loaded file is.
    void analyse(double seconds)
    {
        test::analyseSustainedVoice(program->analysisEngine().engine(), seconds);
        window().showAnalysedSound();
    }

    // Press, a move halfway, a move to the end, then release, so the handlers see the moves of a
    // real drag. The default y of 120 is inside the top box.
    void drag(int fromX, int toX, int y = 120)
    {
        window().PaintEnergyTopMouseDown(fromX, y);
        window().PaintEnergyTopMouseMove((fromX + toX) / 2, y);
        window().PaintEnergyTopMouseMove(toX, y);
        window().PaintEnergyTopMouseUp(toX, y);
    }

    // Both helpers use the same geometry functions as the window, so the expected values follow
    // its mapping instead of hard-coded numbers.
    std::int32_t sampleAt(int x) { return sampleOfX(x, width(), analysis().soundLength); }
    std::int32_t frameAt(int x) { return frameOfX(x, width(), analysis().energyFrameCount); }

    test::ProgramUnderTest program;
};

TEST_F(SpectrumSelections, NothingIsSelectedBeforeASoundIsAnalysed)
{
    EXPECT_FALSE(window().selectionEnabled());
    // A sentinel value: the drag must leave it in place and write no "out.wav".
    analysis().markerFrames[0] = 42;
    drag(100, 600);
    EXPECT_EQ(analysis().markerFrames[0], 42);
    EXPECT_FALSE(fs::exists("out.wav"));
}

// The stored redraw marks the attack and the one-second span with black,
// green and red lines two pixels wide.
TEST_F(SpectrumSelections, StoredRedrawDrawsTheMarkerLines)
{
    AnalysisState& state = analysis();
    state.energyFrameCount = 100;
    state.soundLength = 19845; // 900 ms: time lines every 100 ms stay clear of the markers
    state.markerFrames[0] = 20;
    state.markerFrames[1] = 45;
    state.markerFrames[2] = 80;
    window().DrawEnergyTable(1);
    // The row of 250 Hz on a 2500 Hz-high box; for a height of 500 it is 500 - 50 = 450.
    const int y = top().height() - static_cast<int>(std::nearbyint(250.0 * top().height() / 2500));
    const struct {
        int frame;
        BgrColor color;
    } markers[] = {{20, kColorBlack}, {45, kColorGreen}, {80, kColorRed}};
    for (const auto& m : markers) {
        SCOPED_TRACE(m.frame);
        // Frame 20 of 100 sits at round(0.2 * width). The line covers x and x + 1, while x - 1 and
        // x + 2 stay background.
        const int x = static_cast<int>(std::nearbyint(m.frame * width() / 100.0));
        EXPECT_EQ(top().pixel(x, y), rgbOf(m.color));
        EXPECT_EQ(top().pixel(x + 1, y), rgbOf(m.color));
        EXPECT_EQ(top().pixel(x + 2, y), rgbOf(kColorBlueBackground));
        EXPECT_EQ(top().pixel(x - 1, y), rgbOf(kColorBlueBackground));
    }
    // A marker on frame 0 is not drawn.
    state.markerFrames[0] = 0;
    window().DrawEnergyTable(1);
    // With the attack marker on frame 0, the left edge stays background.
    EXPECT_EQ(top().pixel(0, y), rgbOf(kColorBlueBackground));
}

TEST_F(SpectrumSelections, StoredRedrawColoursEachFrameByItsBins)
{
    AnalysisState& state = analysis();
    state.energyFrameCount = 10;
    state.soundLength = 22050;
    // Every row is cleared, so only frames 3 and 6 carry any energy.
    for (auto& row : state.energyTable)
        row.fill(0);
    state.energyTable[3].fill(0.01); // level 60 at gain 2000
    state.energyTable[6].fill(0.0001); // below the stored floor: left in the background
    window().DrawEnergyTable(1);
    // The row of 700 Hz, sampled at the middle of each frame's column.
    const int y = top().height() - static_cast<int>(std::nearbyint(700.0 * top().height() / 2500));
    const int frameWidth = width() / 10;
    EXPECT_EQ(top().pixel(3 * frameWidth + frameWidth / 2, y), rgbOf(darkPaletteColor(60)));
    EXPECT_EQ(top().pixel(6 * frameWidth + frameWidth / 2, y), rgbOf(kColorBlueBackground));
    // Frame 8 holds zeros, like frame 6 it stays background.
    EXPECT_EQ(top().pixel(8 * frameWidth + frameWidth / 2, y), rgbOf(kColorBlueBackground));
}

// A click puts the frequency under the mouse in the boost box and moves the
// attack marker (the selection itself is tested without a display).
TEST_F(SpectrumSelections, ClickFillsTheBoostFrequency)
{
    analyse(2.0);
    const int x = width() / 2;
    window().PaintEnergyTopMouseDown(x, 150);
    window().PaintEnergyTopMouseUp(x, 150);
    // A press and a release at the same x move only the attack marker; no span is written out.
    EXPECT_EQ(analysis().markerFrames[0], frameAt(x));
    EXPECT_FALSE(fs::exists("out.wav"));
    // The same linear scale the window uses: y = 150 from the top maps to (height - 150) * 2500 /
    // height Hz.
    const double hz = (top().height() - 150) * 2500.0 / top().height();
    EXPECT_EQ(buttons().EditBoost->text(), QString::fromStdString(fixedText(hz, 4, 0)));
}

TEST_F(SpectrumSelections, SpanShowsItsDurationAndIndicators)
{
    analyse(2.0);
    const int from = 300;
    const int to = 700;
    // Dragging right to left still gives a span from the left x to the right x, inclusive of both
    // frames.
    drag(to, from);
    const std::int32_t first = sampleAt(from);
    const std::int32_t last = sampleAt(to);
    EXPECT_TRUE(fs::exists("out.wav"));
    EXPECT_EQ(analysis().selectionLength, frameAt(to) - frameAt(from) + 1);
    EXPECT_EQ(buttons().LabelDuration->text(),
        QString::fromUtf8("Durée: ") + QString::fromStdString(fixedText((last - first) / 22050.0, 5, 2)) + " s");
    // This span is shorter than two seconds, so the keep-only-the-selection button stays hidden.
    EXPECT_TRUE(buttons().sbEqualize->isHidden());
}

TEST_F(SpectrumSelections, SpanOverTwoSecondsOffersToKeepOnlyTheSelection)
{
    analyse(3.0);
    // Nearly the whole three-second sound: over two seconds, so the button appears.
    drag(40, width() - 40);
    EXPECT_FALSE(buttons().sbEqualize->isHidden());
    EXPECT_EQ(buttons().sbEqualize->text(), QString::fromUtf8("Ne garder que la sélection"));
}

// The dotted rectangle and line are drawn in XOR: erasing them gives the
// spectrogram back pixel for pixel.
TEST_F(SpectrumSelections, NewPressErasesTheOldRectangle)
{
    analyse(2.0);
    const QImage before = top().copy();
    drag(200, 600);
    EXPECT_TRUE(window().screenState().selection.selectionShown);
    EXPECT_NE(top(), before);
    // The new press draws the old rectangle again in XOR, which cancels it, so the image matches
    // the copy exactly.
    window().PaintEnergyTopMouseDown(900, 100);
    EXPECT_EQ(top(), before);
    EXPECT_TRUE(window().screenState().selection.selecting);
}

TEST_F(SpectrumSelections, ReadoutsUnderTheCursor)
{
    analyse(2.0);
    const int x = width() / 2;
    const int y = top().height() / 2;
    window().PaintEnergyTopMouseMove(x, y);
    const double hz = (top().height() - y) * 2500.0 / top().height();
    EXPECT_EQ(buttons().LabelF->text(), QString::fromUtf8("Fréquence: ") + QString::fromStdString(fixedText(hz, 4, 0)) + " Hz");
    EXPECT_EQ(buttons().LabelF0->text(),
        "F0 : " + QString::fromStdString(fixedText(analysis().frameF0[frameAt(x)], 4, 0)) + " Hz");
    EXPECT_TRUE(buttons().LabeldB->text().startsWith("Amplitude: "));
    // Far above the box the bin is beyond the spectrum: no stored value.
    window().PaintEnergyTopMouseMove(x, -2000);
    EXPECT_EQ(buttons().LabeldB->text(), "Amplitude non disponible");
}

TEST_F(SpectrumSelections, SpanButtonsComputeTheWholeSoundAndTheSecondAfterTheAttack)
{
    analyse(2.0);
    // Tab 2 is the indicator tab, which the span buttons work with here.
    window().TabIndicators().setCurrentIndex(2);
    const QImage before = top().copy();
    const auto& markers = analysis().markerFrames;
    // The one-second span needs the second marker to lie after the first.
    ASSERT_GT(markers[2], markers[1]);
    window().sbOneSecondClick();
    // The span runs from marker 1 to marker 2, both frames included.
    EXPECT_EQ(analysis().selectionLength, markers[2] - markers[1] + 1);
    EXPECT_TRUE(window().screenState().selection.selectionShown);
    EXPECT_NE(top(), before);
    window().sbAllClick();
    EXPECT_EQ(analysis().selectionLength, analysis().energyFrameCount);
    // Selecting the whole sound draws no rectangle, so the spectrogram is as it was before.
    EXPECT_EQ(top(), before);
}

TEST_F(SpectrumSelections, SelectionInTheIndicatorTabPressesSelectedZone)
{
    analyse(2.0);
    window().TabIndicators().setCurrentIndex(2);
    QPushButton& zone = *window().indicatorPanel().sbZone;
    // The zone button is off until a span exists; a drag enables it and checks it.
    EXPECT_FALSE(zone.isEnabled());
    drag(300, 700);
    EXPECT_TRUE(zone.isEnabled());
    EXPECT_TRUE(zone.isChecked());
}

TEST_F(SpectrumSelections, MicrophoneOnDisablesSelections)
{
    analyse(2.0);
    // With the microphone on, drags no longer select, so the sentinel survives.
    buttons().sbRecordOn->click();
    analysis().markerFrames[0] = 42;
    drag(100, 600);
    EXPECT_EQ(analysis().markerFrames[0], 42);
}

} // namespace
} // namespace tiravel
