// The spectrum screen's indicator views: the five gauges and their value
// boxes, the age-adjusted thresholds, the indicator curves of tabs 3..6, the
// tab strip and panels, and the texts of the three languages.
#include "UiTestSupport.h"
#include "support/TestNames.h"

#include "evaluation/spectrum/IndicatorScale.h"
#include "evaluation/spectrum/SpectrumColors.h"
#include "evaluation/spectrum/ui/GaugePainter.h"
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

namespace tiravel {
namespace {

// Builds the QRgb that image pixels and palette colours are compared with, from a BgrColor's red,
// green and blue parts.
QRgb rgbOf(BgrColor color)
{
    return qRgb(redOf(color), greenOf(color), blueOf(color));
}

// The same window setup as the file tests, without a chooser. The helpers set the five indicators
// in the order the panel's edits show them: attack, pitch, amplitude, noise and harmonics.
class SpectrumIndicators : public testing::Test {
protected:
    explicit SpectrumIndicators(Language language = Language::French)
        : program(language)
    {
        window().resize(1280, 860);
        window().UpdateOptions();
        window().FormResize();
    }

    TFormSpectrumRT& window() { return program->spectrumRT(); }
    SpectrumButtonPanel& buttons() { return window().buttons(); }
    IndicatorPanel& panel() { return window().indicatorPanel(); }
    AnalysisState& analysis() { return program.analysis(); }
    QImage& bottom() { return window().PaintEnergyBottom().image(); }

    // Tab 2 is the gauge page, which shows the indicator panel in place of the bottom spectrogram.
    void showGauges() { window().TabIndicators().setCurrentIndex(kTabIndicatorsIndex); }
    void setIndicators(double attack, double pitch, double amplitude, double noise, double harmonics)
    {
        analysis().attackAlteration = attack;
        analysis().pitchInstability = pitch;
        analysis().amplitudeInstability = amplitude;
        analysis().noiseSignalRatio = noise;
        analysis().harmonicPoverty = harmonics;
    }
    // The colour of a gauge's value is read from the Text role of its edit's palette.
    QColor textColor(int gauge) { return panel().edits[gauge]->palette().color(QPalette::Text); }

    static constexpr int kTabIndicatorsIndex = 2;
    test::ProgramUnderTest program;
};

TEST_F(SpectrumIndicators, FiguresAndValueBoxesOfDumpVoiceParams)
{
    showGauges();
    analysis().energyTotal = 1.0; // 90 dB
    analysis().localF0 = 220.4;
    // Worked colours: 0 shows "---" in grey, 0.5 and 0.8 are green, 1.2 is orange and 2.0 is red.
    // 220.4 Hz is shown as 220.
    setIndicators(0, 0.5, 1.2, 2.0, 0.8);
    window().DumpVoiceParams();
    EXPECT_EQ(buttons().LabeldB->text(), "Amplitude:   90 dB");
    EXPECT_EQ(buttons().LabelF0->text(), "F0 :  220 Hz");
    const struct {
        QString text;
        BgrColor color;
    } expected[] = {{"---", kColorGrey}, {"0.50", kColorGreen}, {"1.20", kColorOrange}, {"2.00", kColorRed},
        {"0.80", kColorGreen}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(panel().edits[i]->text(), expected[i].text);
        EXPECT_EQ(textColor(i), QColor(rgbOf(expected[i].color)));
    }
}

TEST_F(SpectrumIndicators, GaugesAreLeftAloneWhileHidden)
{
    // With the panel hidden, values that would show red leave the edits at their initial "0.0" and
    // grey.
    setIndicators(2, 2, 2, 2, 2);
    window().DumpVoiceParams();
    EXPECT_EQ(panel().edits[1]->text(), "0.0");
    EXPECT_EQ(textColor(1), QColor(rgbOf(kColorGrey)));
    EXPECT_TRUE(panel().isHidden());
}

TEST_F(SpectrumIndicators, ClearVoiceParamsZeroesTheIndicators)
{
    showGauges();
    setIndicators(1, 2, 3, 4, 5);
    analysis().selectionMeanF0 = 180;
    // Clearing zeroes the indicators and the selection's mean F0, and every box then shows "---".
    window().ClearVoiceParams();
    EXPECT_EQ(analysis().pitchInstability, 0.0);
    EXPECT_EQ(analysis().harmonicPoverty, 0.0);
    EXPECT_EQ(analysis().selectionMeanF0, 0.0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(panel().edits[i]->text(), "---");
}

// One gauge drawing: the value drawn, the expected y of the bar's top and the expected colour.
struct GaugeCase {
    double value;
    int barTop;
    BgrColor color;
};

class SpectrumGauges : public SpectrumIndicators, public testing::WithParamInterface<GaugeCase> {};

// The outline of the bar in the value's colour at 12 pixels a level, the
// scale picture below it and a checker pattern above it.
TEST_P(SpectrumGauges, BarTopColourAndChecker)
{
    const GaugeCase c = GetParam();
    // A black image of gauge size, so every pixel the drawing leaves alone stays visibly black.
    QImage image(GaugePainter::kGaugeWidth, GaugePainter::kGaugeHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    BgrColor color = 0;
    // The colour comes back both as the return value and through the out parameter, and the two
    // must agree.
    EXPECT_EQ(window().DrawRectInImage(image, color, c.value), c.color);
    EXPECT_EQ(color, c.color);
    const QImage& ref = window().ImageRef();
    EXPECT_EQ(image.pixel(12, c.barTop), rgbOf(c.color));
    // The left outline at x = 3, halfway between the bar top and row 127. For the 0.1 case that is
    // (120 + 127) / 2 = 123.
    EXPECT_EQ(image.pixel(3, (c.barTop + 127) / 2), rgbOf(c.color));
    EXPECT_EQ(image.pixel(12, c.barTop + 3), ref.pixel(12, c.barTop + 3));
    EXPECT_EQ(image.pixel(0, 0), ref.pixel(0, 0));
    // Above the bar: odd x + y checkered, even x + y the scale picture.
    const int y = c.barTop - 5;
    // For barTop 70, y is 65: at x = 10, 10 + 65 = 75 is odd, so the pixel is the checker; at x =
    // 11, 76 is even, so it shows the scale picture.
    EXPECT_EQ(image.pixel(10, y) == rgbOf(kColorGaugeChecker), (10 + y) % 2 == 1);
    EXPECT_EQ(image.pixel(11, y) == rgbOf(kColorGaugeChecker), (11 + y) % 2 == 1);
    EXPECT_EQ(image.pixel(12, c.barTop - 4), ref.pixel(12, c.barTop - 4));
}

// Each case is named after its value, so a failure names the value that failed.
INSTANTIATE_TEST_SUITE_P(Values, SpectrumGauges,
    testing::Values(GaugeCase {0.1, 120, kColorGreen}, GaugeCase {1.0, 70, kColorOrange}, GaugeCase {10.0, 22, kColorRed}),
    test::namedBy([](const GaugeCase& c) { return "Value" + test::caseName(c.value); }));

TEST_F(SpectrumIndicators, ScalePictureRunsFromGreenToRed)
{
    const QImage& ref = window().ImageRef();
    // The scale picture is 25 × 130, green near its bottom (row 125) and red near its top (row 5).
    ASSERT_EQ(ref.size(), QSize(25, 130));
    EXPECT_EQ(ref.pixel(12, 125), rgbOf(kColorGreen));
    EXPECT_EQ(ref.pixel(12, 5), rgbOf(kColorRed));
}

// Age 70 with the age button down moves the thresholds to 0.9 and 1.6.
TEST_F(SpectrumIndicators, AgeButtonAdjustsTheThresholds)
{
    window().setPatientAge(70);
    showGauges();
    QPushButton& age = *panel().sbAge;
    EXPECT_FALSE(age.isHidden());
    EXPECT_EQ(age.text(), QString::fromUtf8("Ajuster les seuils avec l'âge (70)"));
    // Under the standard thresholds, 0.85 is orange and 1.55 is red.
    setIndicators(0.85, 1.55, 1.65, 0, 0);
    window().DumpVoiceParams();
    EXPECT_EQ(textColor(0), QColor(rgbOf(kColorOrange)));
    EXPECT_EQ(textColor(1), QColor(rgbOf(kColorRed)));

    // The click recolours the boxes at once, without another dump: 0.85 becomes green, 1.55 orange
    // and 1.65 red. A second click restores the standard colours and the button's text.
    age.click();
    EXPECT_EQ(age.text(), "Appliquer les seuils standards");
    EXPECT_EQ(textColor(0), QColor(rgbOf(kColorGreen)));
    EXPECT_EQ(textColor(1), QColor(rgbOf(kColorOrange)));
    EXPECT_EQ(textColor(2), QColor(rgbOf(kColorRed)));

    age.click();
    EXPECT_EQ(textColor(0), QColor(rgbOf(kColorOrange)));
    EXPECT_EQ(age.text(), QString::fromUtf8("Ajuster les seuils avec l'âge (70)"));
}

TEST_F(SpectrumIndicators, AgeButtonOnlyAboveSixtyFive)
{
    // 65 hides the button and 66 shows it, so the age must be strictly above 65. Leaving the gauge
    // tab hides the whole panel.
    window().setPatientAge(65);
    showGauges();
    EXPECT_TRUE(panel().sbAge->isHidden());
    window().setPatientAge(66);
    EXPECT_FALSE(panel().sbAge->isHidden());
    window().TabIndicators().setCurrentIndex(0);
    EXPECT_TRUE(panel().isHidden());
}

// A sound whose voiced frames all carry the same noise ratio and harmonic
// poverty: a flat curve at that value, with the value as its average.
class SpectrumCurves : public SpectrumIndicators {
protected:
    // 400 frames over 88200 samples (4 s at 22050 per second), with F0 200 and energy 3 in frames
    // 1 to 400. The noise ratio and the harmonic poverty are constant, and the smoothing count is
    // 25. Frame 0 is left untouched.
    SpectrumCurves()
    {
        AnalysisState& state = analysis();
        state.energyFrameCount = 400;
        state.soundLength = 88200;
        state.f0SmoothCount = 25;
        for (std::size_t k = 1; k <= 400; ++k) {
            state.frameF0[k] = 200;
            state.frameEnergy[k] = 3;
            state.frameNoiseRatio[k] = 2.0;
            state.frameHarmonicPoverty[k] = 0.5;
        }
    }
    // Maps a value to its trace row within half the bottom image's height.
    int rowOf(double v) { return indicatorTraceRow(v, bottom().height() / 2); }
    // Maps a frame to its rounded x across the 400 frames. At a width of 1000, frame 190 lands at
    // x = 475.
    int xOf(int frame) { return static_cast<int>(std::nearbyint(frame * bottom().width() / 400.0)); }
};

TEST_F(SpectrumCurves, FlatCurveAtItsValueWithItsAverage)
{
    const struct {
        int tab;
        double value;
    } cases[] = {{5, 2.0}, {6, 0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        // Frame 0 is unvoiced and adds 0; frames 1..T (T = 400 - 25 - 5) add
        // the value: the average over T is the value itself.
        EXPECT_NEAR(window().DrawMarker(c.tab), c.value, 1e-9);
        // The pixel just above the trace row is in the value's own colour, and 8 rows above it is
        // the band colour.
        EXPECT_EQ(bottom().pixel(xOf(190), rowOf(c.value) - 1), rgbOf(indicatorColor(c.value)));
        EXPECT_EQ(bottom().pixel(xOf(190), rowOf(c.value) - 8), rgbOf(kColorIndicatorBand));
    }
}

TEST_F(SpectrumCurves, SteadyPitchGivesNoPointsAndShortSoundsAverageOne)
{
    // A steady 200 Hz gives no pitch points and an average of 0. The column at frame 190 then
    // holds only the band colour or grey.
    EXPECT_EQ(window().DrawMarker(3), 0.0);
    for (int y = 0; y < bottom().height(); ++y) {
        const QRgb pixel = bottom().pixel(xOf(190), y);
        ASSERT_TRUE(pixel == rgbOf(kColorIndicatorBand) || pixel == rgbOf(kColorGrey)) << y;
    }
    // With 30 frames, T = 30 - 25 - 5 = 0, and the average falls back to 1.0.
    analysis().energyFrameCount = 30; // T = 0
    EXPECT_EQ(window().DrawMarker(5), 1.0);
}

TEST_F(SpectrumCurves, GaugeImagesOpenTheirCurves)
{
    const struct {
        void (TFormSpectrumRT::*click)();
        int tab;
    } cases[] = {{&TFormSpectrumRT::ImageHautClick, 3}, {&TFormSpectrumRT::ImageAmplClick, 1},
        {&TFormSpectrumRT::ImageSNRClick, 5}, {&TFormSpectrumRT::ImageHarmClick, 6}};
    // The gauge page is shown again before each click, since the previous click moved to another
    // tab. Height, amplitude, noise and harmonics open tabs 3, 1, 5 and 6.
    for (const auto& c : cases) {
        showGauges();
        (window().*c.click)();
        EXPECT_EQ(window().TabIndicators().currentIndex(), c.tab);
    }
}

TEST_F(SpectrumIndicators, GaugePanelReplacesTheBottomSpectrogram)
{
    // Tab 2 shows the panel, hides the bottom spectrogram and enables the indicators. Tab 4
    // reverses all three.
    showGauges();
    EXPECT_FALSE(panel().isHidden());
    EXPECT_TRUE(window().PaintEnergyBottom().isHidden());
    EXPECT_TRUE(window().screenState().indicatorsEnabled);
    window().TabIndicators().setCurrentIndex(4);
    EXPECT_TRUE(panel().isHidden());
    EXPECT_FALSE(window().PaintEnergyBottom().isHidden());
    EXPECT_FALSE(window().screenState().indicatorsEnabled);
}

TEST_F(SpectrumIndicators, PatientPanelTakesTheSpectrumTabAndTheRedFont)
{
    // From tab 4, the bottom button returns to tab 0; from tab 1 it stays on tab 1. The button
    // that was pressed takes red text, and the top button unchecks the bottom one.
    window().TabIndicators().setCurrentIndex(4);
    window().energyBottomBtnClick();
    EXPECT_EQ(window().TabIndicators().currentIndex(), 0);
    EXPECT_EQ(buttons().energyBottomBtn->palette().color(QPalette::ButtonText), QColor(Qt::red));
    EXPECT_EQ(buttons().energyTopBtn->palette().color(QPalette::ButtonText), QColor(Qt::black));
    window().TabIndicators().setCurrentIndex(1);
    window().energyBottomBtnClick();
    EXPECT_EQ(window().TabIndicators().currentIndex(), 1);
    window().energyTopBtnClick();
    EXPECT_EQ(buttons().energyTopBtn->palette().color(QPalette::ButtonText), QColor(Qt::red));
    EXPECT_FALSE(buttons().energyBottomBtn->isChecked());
}

TEST_F(SpectrumIndicators, ZoomFillsTheScreenWithTheTopPanel)
{
    window().TabIndicators().setCurrentIndex(5);
    // Zoom gives the top box, and its image, 860 less the panel height less 70, and hides the tabs
    // and the bottom box. A second click gives back half of what is left under the panel, less 35,
    // and tab 0.
    buttons().sbFull->click();
    const int panelTop = SpectrumButtonPanel::kPanelHeight;
    EXPECT_EQ(window().PaintEnergyTop().height(), 860 - panelTop - 70);
    EXPECT_EQ(window().PaintEnergyTop().image().height(), 860 - panelTop - 70);
    EXPECT_TRUE(window().TabIndicators().isHidden());
    EXPECT_TRUE(window().PaintEnergyBottom().isHidden());
    buttons().sbFull->click();
    EXPECT_EQ(window().PaintEnergyTop().height(), (860 - panelTop) / 2 - 35);
    EXPECT_FALSE(window().TabIndicators().isHidden());
    EXPECT_FALSE(window().PaintEnergyBottom().isHidden());
    EXPECT_EQ(window().TabIndicators().currentIndex(), 0);
}

TEST_F(SpectrumIndicators, WhiteBackgroundRedrawsThePaletteInTheLightColours)
{
    // The white background switches the palette to its light colours and queues a redraw. The
    // timer tick performs it, painting the top box's centre in the background colour. A second
    // click returns to blue.
    buttons().sbWhiteBG->click();
    EXPECT_EQ(window().screenState().backgroundColor, kColorWhiteBackground);
    EXPECT_TRUE(window().screenState().redrawPending);
    EXPECT_EQ(window().screenState().paletteColors[90], lightPaletteColor(90));
    EXPECT_EQ(window().PaintPalette().image().pixel(10, 150 - 136), rgbOf(lightPaletteColor(90)));
    window().TimerWait();
    EXPECT_FALSE(window().screenState().redrawPending);
    EXPECT_EQ(window().PaintEnergyTop().image().pixel(window().PaintEnergyTop().width() / 2, 20),
        rgbOf(kColorWhiteBackground));
    buttons().sbWhiteBG->click();
    EXPECT_EQ(window().screenState().backgroundColor, kColorBlueBackground);
}

TEST_F(SpectrumIndicators, ReadoutTexts)
{
    // The duration is the gap between the two sample positions at 22050 per second: 22050 gives
    // 1.00 s, and 11025 gives 0.50 s. 63.4 dB is shown as 63.
    window().DumpDuration(22050, 0);
    EXPECT_EQ(buttons().LabelDuration->text(), QString::fromUtf8("Durée:  1.00 s"));
    window().DumpdB(63.4);
    EXPECT_EQ(buttons().LabeldB->text(), "Amplitude:   63 dB");
    EXPECT_EQ(panel().LabelLegend->text(), "<1 = normal, >1 = pathologique");
    EXPECT_EQ(window().TabIndicators().tabText(3), "Instab. Hauteur");
}

class SpectrumIndicatorsEnglish : public SpectrumIndicators {
protected:
    SpectrumIndicatorsEnglish()
        : SpectrumIndicators(Language::English)
    {
    }
};

TEST_F(SpectrumIndicatorsEnglish, CaptionsAndReadouts)
{
    // Before any sound, English shows "not available" for the amplitude and the fundamental.
    EXPECT_EQ(window().windowTitle(), "Real time spectrum");
    EXPECT_EQ(buttons().LabeldB->text(), "Amplitude not available");
    EXPECT_EQ(buttons().LabelF0->text(), "Fundamental not available");
    EXPECT_EQ(window().TabIndicators().tabText(6), "Harmonics ");
    EXPECT_EQ(window().TabIndicators().tabText(8), "Instant freq.");
    EXPECT_EQ(panel().captions[3]->text(), "Noise/Signal ratio");
    EXPECT_EQ(panel().LabelLegend->text(), "<1 = normal, >1 = pathological");
    window().DumpDuration(0, 11025);
    EXPECT_EQ(buttons().LabelDuration->text(), "Duration:  0.50 s");
    // The age button text shows the age that was set, here 80.
    window().setPatientAge(80);
    EXPECT_EQ(panel().sbAge->text(), "Adjust colors with age (80)");
}

class SpectrumIndicatorsSpanish : public SpectrumIndicators {
protected:
    SpectrumIndicatorsSpanish()
        : SpectrumIndicators(Language::Spanish)
    {
    }
};

TEST_F(SpectrumIndicatorsSpanish, CaptionsAndReadouts)
{
    // The Spanish texts of the readouts, the captions and the whole-sound button. 22050 samples is
    // shown as 1.00 s.
    window().DumpdB(90);
    EXPECT_EQ(buttons().LabeldB->text(), "Amplitud:   90 dB");
    EXPECT_EQ(panel().captions[4]->text(), QString::fromUtf8("Pobreza Armónica"));
    EXPECT_EQ(panel().sbAll->text(), "Sonido entero");
    window().DumpDuration(0, 22050);
    EXPECT_EQ(buttons().LabelDuration->text(), QString::fromUtf8("Duración:  1.00 s"));
}

} // namespace
} // namespace tiravel
