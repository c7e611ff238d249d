// The phase portrait of the spectrum screen's "Indicateurs" tab and its
// callers: a loaded sound, "Son entier" by the kind of sound its name
// announces, the live loop and its wrap, "Tout effacer", and the zoom
// gesture on the box.
#include "UiTestSupport.h"
#include "support/TestNames.h"

#include "audio/SyntheticVoice.h"
#include "evaluation/spectrum/LiveIndicators.h"
#include "evaluation/spectrum/PhasePortrait.h"
#include "evaluation/spectrum/SoundFileState.h"
#include "evaluation/spectrum/SpectrumColors.h"
#include "evaluation/spectrum/ui/IndicatorPanel.h"
#include "evaluation/spectrum/ui/TFormSpectrumRT.h"
#include "shell/ui/PaintBox.h"

#include <QTabBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace tiravel {
namespace {

namespace fs = std::filesystem;

QRgb rgbOf(BgrColor color)
{
    return qRgb(redOf(color), greenOf(color), blueOf(color));
}

int countPixels(const QImage& image, BgrColor color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == rgbOf(color) ? 1 : 0;
    return count;
}

// The colour is within a pixel of (x, y): circles are drawn without
// smoothing, so a point on them may fall one pixel off.
bool colourNear(const QImage& image, int x, int y, BgrColor color)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.rect().contains(x + dx, y + dy) && image.pixel(x + dx, y + dy) == rgbOf(color))
                return true;
    return false;
}

constexpr BgrColor kTitleBand = 0xC0DCC0;
constexpr BgrColor kYellow = 0x00FFFF;

// What the box shows, read from its pixels: the title band tells the
// portrait (with the keyboard at the bottom for a siren) from the contour
// spectra, whose background at the top right is the normal level (a
// repetition's area above the floor line) or the warmest column (a sung
// vowel beyond 7 Hz).
std::string shownView(const QImage& image)
{
    const int w = image.width();
    const QRgb corner = image.pixel(w - 5, 30);
    if (image.pixel(w - 5, 5) == rgbOf(kTitleBand)) {
        const QRgb key = image.pixel(3, image.height() - 28 - 10);
        return key == qRgb(0xE0, 0xE0, 0xE0) || key == rgbOf(kColorGreen) ? "siren" : "portrait";
    }
    if (corner == rgbOf(indicatorPaletteColor(40)))
        return "repetition";
    if (corner == rgbOf(indicatorPaletteColor(70)))
        return "singing";
    return "other";
}

class SpectrumPortrait : public testing::Test {
protected:
    SpectrumPortrait()
    {
        window().resize(1280, 860);
        window().UpdateOptions();
        window().FormResize();
    }

    TFormSpectrumRT& window() { return program->spectrumRT(); }
    AnalysisState& analysis() { return program.analysis(); }
    QImage& box() { return window().indicatorPanel().PaintIndicator->image(); }
    int cx() { return box().width() / 2; }
    int cy() { return box().height() / 2; }
    void showGauges() { window().TabIndicators().setCurrentIndex(kTabIndicators); }

    // A steady 220 Hz vowel under the given name, loaded and analysed.
    void load(const std::string& name)
    {
        VoiceSpec spec;
        spec.f0Hz = 220;
        spec.seconds = 2;
        spec.leadingSilenceSeconds = 0.2;
        const fs::path path = program.installation.root() / name;
        test::writeFile(path, test::wavBytes(synthesizeVoice(spec)));
        window().DoLoadFile(path.string());
    }

    // The live frame of a voiced buffer whose F0 pair is (f0, laterF0).
    void liveFrame(double f0, double laterF0)
    {
        AnalysisState& a = analysis();
        a.localEnergy = 0.05;
        a.localF0 = f0;
        a.f0Mean = 220;
        a.f0SmoothCount = 25;
        a.oldF0s[24] = laterF0;
        window().DrawEnergyRealTime();
    }

    test::ProgramUnderTest program;
};

TEST_F(SpectrumPortrait, LoadedSteadyVoiceDrawsAGreenCloudInsideTheCircles)
{
    load("voice.wav");
    showGauges();
    EXPECT_EQ(shownView(box()), "portrait");
    EXPECT_GT(countPixels(box(), kColorGreen), 100);
    EXPECT_EQ(countPixels(box(), kColorRed) > 0, true); // the outer circle
    EXPECT_TRUE(colourNear(box(), cx() + 35, cy() - 35, kColorRed));
    EXPECT_TRUE(colourNear(box(), cx() + 14, cy() - 14, 0x00FF00));
    EXPECT_GT(analysis().selectionMeanF0, 200);
}

struct KindCase {
    const char* fileName;
    const char* view;
};

class SpectrumPortraitKinds : public SpectrumPortrait, public testing::WithParamInterface<KindCase> {};

// "Son entier" draws the portrait, the siren's keyboard, or the spectrum
// of the F0 or level contour, as the file name says; the contour spectrum
// borrows the start of soundBuffer and gives it back.
TEST_P(SpectrumPortraitKinds, WholeSoundDrawsTheViewOfTheSoundKind)
{
    load(GetParam().fileName);
    showGauges();
    std::vector<double> sound(analysis().soundBuffer.data(), analysis().soundBuffer.data() + 3000);
    const SpectrumRow row0 = analysis().energyTable[0];
    window().sbAllClick();
    EXPECT_EQ(shownView(box()), GetParam().view);
    EXPECT_TRUE(std::equal(sound.begin(), sound.end(), analysis().soundBuffer.data()));
    EXPECT_TRUE(std::equal(row0.begin(), row0.end(), analysis().energyTable[0].begin()));
}

INSTANTIATE_TEST_SUITE_P(Names, SpectrumPortraitKinds,
    testing::Values(KindCase {"voix.wav", "portrait"}, KindCase {"sirene-marie.wav", "siren"},
        KindCase {"diadochocinesie.wav", "repetition"}, KindCase {"marie-a-chant.wav", "singing"}),
    test::namedBy([](const KindCase& c) { return std::string(c.view); }));

// A kind the screen does not know leaves the box as it was; so does any
// drawing while the gauges are hidden.
TEST_F(SpectrumPortrait, UnknownKindAndHiddenGaugesDrawNothing)
{
    load("voix.wav");
    showGauges();
    program->soundFiles().soundKind = 4;
    box().fill(Qt::magenta);
    window().sbAllClick();
    EXPECT_EQ(countPixels(box(), bgrColor(255, 0, 255)), box().width() * box().height());

    window().TabIndicators().setCurrentIndex(kTabSpectrum);
    window().DrawPhasePortrait(kPortraitRatedSpan);
    EXPECT_EQ(countPixels(box(), bgrColor(255, 0, 255)), box().width() * box().height());
}

// Each voiced buffer adds its point relative to the live mean; a silent
// one adds nothing; the top spectrogram's wrap clears the portrait.
TEST_F(SpectrumPortrait, LiveLoopAddsPointsAndItsWrapClears)
{
    showGauges();
    liveFrame(250, 230); // u = 30, v = 10: yellow
    EXPECT_TRUE(colourNear(box(), cx() + 30, cy() - 10, kYellow));
    const int yellow = countPixels(box(), kYellow);
    EXPECT_GT(yellow, 20);

    analysis().localEnergy = 0.001;
    window().DrawEnergyRealTime();
    EXPECT_EQ(countPixels(box(), kYellow), yellow);

    window().screenState().topColumnX = window().PaintEnergyTop().image().width();
    liveFrame(222, 218);
    EXPECT_EQ(countPixels(box(), kYellow), 0);
    EXPECT_TRUE(colourNear(box(), cx() + 2, cy() + 2, kColorGreen));
    EXPECT_EQ(box().pixel(box().width() - 5, 5), rgbOf(kTitleBand));
}

// "1 seconde" draws the frames of the second after the attack, from its
// first frame to its last - N - 1: their mean is the portrait's centre,
// whatever the frames after them hold.
TEST_F(SpectrumPortrait, OneSecondDrawsTheFramesOfThatSecond)
{
    load("voix.wav");
    showGauges();
    AnalysisState& a = analysis();
    const FrameIndex first = a.markerFrames[1];
    const FrameIndex last = a.markerFrames[2];
    ASSERT_GT(last - a.f0SmoothCount - 1, first);
    for (FrameIndex i = 1; i <= a.energyFrameCount; ++i)
        a.frameF0[static_cast<std::size_t>(i)] = i >= first && i <= last - a.f0SmoothCount - 1 ? 300 : 200;
    window().sbOneSecondClick();
    // Pairs within the span lie on the centre; pairs reaching into the 200 Hz
    // frames lie 700 pixels below it, pinned to the bottom edge.
    EXPECT_TRUE(colourNear(box(), cx() + 2, cy() + 2, kColorGreen));
    EXPECT_TRUE(colourNear(box(), cx() + 2, box().height() - 2, kColorRed));
}

// A span dragged on the top spectrogram redraws the portrait for it; a
// click does not.
TEST_F(SpectrumPortrait, DraggedSpanRedrawsThePortrait)
{
    load("voix.wav");
    showGauges();
    const int width = window().PaintEnergyTop().image().width();
    box().fill(Qt::magenta);
    window().PaintEnergyTopMouseDown(width / 2, 50);
    window().PaintEnergyTopMouseUp(width / 2, 50);
    EXPECT_EQ(countPixels(box(), bgrColor(255, 0, 255)), box().width() * box().height());

    window().PaintEnergyTopMouseDown(width / 4, 50);
    window().PaintEnergyTopMouseUp(3 * width / 4, 60);
    EXPECT_EQ(shownView(box()), "portrait");
    EXPECT_TRUE(colourNear(box(), cx() + 2, cy() + 2, kColorGreen));
}

// Without a voiced frame the portrait centres on 160 Hz, but the sound's
// mean F0 is not made 160 Hz.
TEST_F(SpectrumPortrait, SpanWithoutVoiceLeavesTheMeanF0)
{
    load("voix.wav");
    showGauges();
    for (std::size_t i = 0; i < analysis().selectionF0.size(); ++i)
        analysis().selectionF0[i] = 0;
    analysis().selectionMeanF0 = 0;
    window().DrawPhasePortrait(kPortraitRatedSpan);
    EXPECT_EQ(analysis().selectionMeanF0, 0);
    EXPECT_EQ(countPixels(box(), kColorGreen), 0);
    EXPECT_EQ(shownView(box()), "portrait");
}

TEST_F(SpectrumPortrait, ClearAllEmptiesThePortrait)
{
    load("voix.wav");
    showGauges();
    ASSERT_GT(countPixels(box(), kColorGreen), 100);
    window().sbClearSpaceClick();
    EXPECT_EQ(countPixels(box(), kColorGreen), 0);
    EXPECT_EQ(shownView(box()), "portrait");
}

// Dragging 250 pixels upwards doubles the scale: the red circle moves out
// to 100 pixels; dragging back down halves it again.
TEST_F(SpectrumPortrait, VerticalDragZoomsThePortrait)
{
    load("voix.wav");
    showGauges();
    window().PaintIndicatorMouseDown(100, 300);
    window().PaintIndicatorMouseUp(105, 50);
    EXPECT_DOUBLE_EQ(window().phasePortrait().portraitScale(), 2.0);
    EXPECT_TRUE(colourNear(box(), cx() + 71, cy() - 71, kColorRed));
    EXPECT_FALSE(colourNear(box(), cx() + 35, cy() - 35, kColorRed));

    window().PaintIndicatorMouseDown(100, 50);
    window().PaintIndicatorMouseUp(100, 300);
    EXPECT_DOUBLE_EQ(window().phasePortrait().portraitScale(), 1.0);
    EXPECT_TRUE(colourNear(box(), cx() + 35, cy() - 35, kColorRed));
}

} // namespace
} // namespace tiravel
