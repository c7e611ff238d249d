// The time and frequency views of the spectrum screen's bottom panel: the
// power view, the subharmonic band, the waveform and the instantaneous
// spectrum, on a loaded voice and live, on the offscreen platform.
#include "UiTestSupport.h"
#include "support/TestNames.h"

#include "audio/SyntheticVoice.h"
#include "evaluation/spectrum/InstantSpectrum.h"
#include "evaluation/spectrum/LiveIndicators.h"
#include "evaluation/spectrum/PowerView.h"
#include "evaluation/spectrum/SpectrogramGeometry.h"
#include "evaluation/spectrum/SpectrumColors.h"
#include "evaluation/spectrum/WaveformScale.h"
#include "evaluation/spectrum/ui/SpectrumButtonPanel.h"
#include "evaluation/spectrum/ui/TFormSpectrumRT.h"
#include "shell/LiveDispatcher.h"
#include "shell/ui/PaintBox.h"

#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QTabBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tiravel {
namespace {

namespace fs = std::filesystem;

// At 2 bytes per sample, each push is 2206 bytes.
constexpr std::size_t kBufferSamples = 1103; // one 50 ms capture buffer

QRgb rgbOf(BgrColor color)
{
    return qRgb(redOf(color), greenOf(color), blueOf(color));
}

// These hex values go through rgbOf and are read as BGR; kTraceBlue and kBlack are plain RGB.
const QRgb kGrey = rgbOf(0x808080);
const QRgb kLightGrey = rgbOf(0xE0E0E0);
const QRgb kPowerBackground = rgbOf(0xBFDEFB);
const QRgb kYellow = rgbOf(0x00FFFF);
const QRgb kRed = rgbOf(kColorRed);
const QRgb kTraceBlue = qRgb(0, 0, 255);
const QRgb kBlack = qRgb(0, 0, 0);

// A null area means the whole image. Any other area is clipped to the image, so an area reaching
// past an edge counts only the pixels inside. Right and bottom are inclusive.
int pixelsOf(const QImage& image, QRgb color, QRect area = {})
{
    const QRect box = area.isNull() ? image.rect() : area.intersected(image.rect());
    int count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            count += image.pixel(x, y) == color ? 1 : 0;
    return count;
}

// Two seconds at 220 Hz after 0.2 s of silence, with jitter, shimmer and noise, so every view has
// varied data to draw.
VoiceSpec voice()
{
    VoiceSpec spec;
    spec.f0Hz = 220;
    spec.seconds = 2.0;
    spec.leadingSilenceSeconds = 0.2;
    spec.jitter = 0.01;
    spec.shimmer = 0.05;
    spec.noiseLevel = 0.01;
    return spec;
}

class SpectrumTimeViews : public testing::Test {
protected:
    explicit SpectrumTimeViews(bool expert = false)
    {
        // Set before UpdateOptions, as in the results fixture.
        program.state.expertMode = expert;
        window().resize(1280, 860);
        window().UpdateOptions();
        window().FormResize();
    }

    TFormSpectrumRT& window() { return program->spectrumRT(); }
    AnalysisState& analysis() { return program.analysis(); }
    QImage& bottom() { return window().PaintEnergyBottom().image(); }
    QImage& top() { return window().PaintEnergyTop().image(); }
    void showTab(std::int32_t tab) { window().TabIndicators().setCurrentIndex(tab); }

    void loadVoice()
    {
        const fs::path path = program.installation.root() / "voice.wav";
        test::writeFile(path, test::wavBytes(synthesizeVoice(voice())));
        // Loads through DoLoadFile directly, with no chooser. Selections become possible only once
        // the sound is analysed, hence the assert.
        window().DoLoadFile(path.string());
        ASSERT_TRUE(window().selectionEnabled());
    }

    // A drag over the bottom panel at mid height.
    void dragBottom(int fromX, int toX)
    {
        const int y = bottom().height() / 2;
        window().PaintEnergyBottomMouseDown(fromX, y);
        window().PaintEnergyBottomMouseMove(toX, y);
        window().PaintEnergyBottomMouseUp(toX, y);
    }

    // Captures buffers of a voice through the device and the dispatcher.
    void feed(const std::vector<std::int16_t>& samples, int buffers)
    {
        // Each buffer takes kBufferSamples samples, wrapping with the modulo so a short voice
        // repeats.
        for (int b = 0; b < buffers; ++b) {
            std::vector<std::uint8_t> bytes(2 * kBufferSamples);
            for (std::size_t i = 0; i < kBufferSamples; ++i) {
                const std::int16_t s = samples[(b * kBufferSamples + i) % samples.size()];
                // Little-endian 16-bit: -2 (0xFFFE) becomes the bytes 0xFE and then 0xFF.
                bytes[2 * i] = static_cast<std::uint8_t>(s & 0xFF);
                bytes[2 * i + 1] = static_cast<std::uint8_t>((s >> 8) & 0xFF);
            }
            ASSERT_TRUE(program.audioInput.pushData(bytes));
            // Delivering the notification after each push lets the dispatcher process every buffer
            // before the next one arrives.
            program.audioInput.pumpNotifications();
        }
    }

    void microphoneOn()
    {
        window().buttons().sbRecordOn->click();
        // The click only asks for capture; pumping delivers the start, so isCapturing can be
        // checked.
        program.audioInput.pumpNotifications();
        ASSERT_TRUE(program.audioInput.isCapturing());
    }

    test::ProgramUnderTest program;
};

// --- Each tab draws its view ---------------------------------------------------------------

struct ViewCase {
    const char* name;
    std::int32_t tab;
    std::vector<QRgb> colours; // each must be on the panel
};

class EveryTimeView : public SpectrumTimeViews, public testing::WithParamInterface<ViewCase> {};

// The panel shows the view's own colours; before these views a placeholder
// text stood on a plain panel.
TEST_P(EveryTimeView, DrawsTheLoadedSound)
{
    loadVoice();
    // Set after the load, so the noise-curve case has a frame with subharmonics to draw.
    analysis().frameSubharmonic[40] = 0.3; // one frame with subharmonics
    showTab(GetParam().tab);
    for (const QRgb colour : GetParam().colours)
        EXPECT_GT(pixelsOf(bottom(), colour), 0) << std::hex << colour;
}

// Each case names its tab and the colours that must appear on the bottom panel; the instance is
// named after the case.
INSTANTIATE_TEST_SUITE_P(Tabs, EveryTimeView,
    testing::Values(ViewCase {"Power", kTabPower, {kGrey, kLightGrey, kBlack, rgbOf(darkPaletteColor(0))}},
        ViewCase {"NoiseCurveWithSubharmonics", kTabNoiseCurve, {rgbOf(kColorIndicatorBand), kRed, kYellow}},
        ViewCase {"Waveform", kTabTime, {kPowerBackground, kTraceBlue, kRed}},
        ViewCase {"InstantSpectrum", kTabFrequency, {qRgb(255, 255, 255), kTraceBlue, kRed}}),
    test::namedBy([](const ViewCase& c) { return std::string(c.name); }));

// --- Power view ------------------------------------------------------------------------------

TEST_F(SpectrumTimeViews, PowerReadoutGivesBothLevelsOfTheFrameUnderThePointer)
{
    loadVoice();
    showTab(kTabPower);
    const int x = bottom().width() / 2;
    window().PaintEnergyBottomMouseMove(x, 10);
    // The bottom panel maps x through powerFrameOfX, not through the spectrogram's frameOfX.
    const FrameIndex frame = powerFrameOfX(x, bottom().width(), analysis().energyFrameCount);
    const std::optional<FramePower> power = framePower(analysis(), frame);
    ASSERT_TRUE(power);
    const QLabel* readout = window().findChild<QLabel*>("LabelDbReadout");
    ASSERT_NE(readout, nullptr);
    EXPECT_FALSE(readout->isHidden());
    // Each level is rounded and right-aligned in three characters: -5.4 dB gives " -5".
    const QString expected = QString("Energie BF %1 dB\nEnergie tot. %2 dB")
                                 .arg(std::lround(power->lowDb), 3)
                                 .arg(std::lround(power->totalDb), 3);
    EXPECT_EQ(readout->text(), expected);
}

TEST_F(SpectrumTimeViews, ClearingThePowerViewEmptiesTheFrameTable)
{
    loadVoice();
    showTab(kTabPower);
    ASSERT_GT(pixelsOf(bottom(), kGrey), 0);
    window().sbClearSpaceClick();
    // Rows spread across the table, checked at bin 100, must all be zero after clearing.
    for (const FrameIndex row : {0, 1, 50, 1000})
        EXPECT_EQ(analysis().energyTable[static_cast<std::size_t>(row)][100], 0.0) << row;
    EXPECT_EQ(pixelsOf(bottom(), kGrey), 0);
    EXPECT_GT(pixelsOf(bottom(), rgbOf(darkPaletteColor(0))), 0); // the bands are back
}

class ExpertTimeViews : public SpectrumTimeViews {
protected:
    ExpertTimeViews()
        : SpectrumTimeViews(true)
    {
    }
};

// Red on yellow near the pointer, only in expert mode and only for a drag.
TEST_F(ExpertTimeViews, DragOverThePowerViewShowsTheSyllableRate)
{
    loadVoice();
    showTab(kTabPower);
    const int before = pixelsOf(bottom(), kYellow);
    // A drag from 300 to 300 covers no span, so no yellow is added.
    dragBottom(300, 300);
    EXPECT_EQ(pixelsOf(bottom(), kYellow), before);
    dragBottom(100, 700);
    EXPECT_GT(pixelsOf(bottom(), kYellow), before);
}

TEST_F(SpectrumTimeViews, NoSyllableRateOutsideExpertMode)
{
    loadVoice();
    showTab(kTabPower);
    const int before = pixelsOf(bottom(), kYellow);
    dragBottom(100, 700);
    EXPECT_EQ(pixelsOf(bottom(), kYellow), before);
}

// --- Waveform ----------------------------------------------------------------------------------

TEST_F(SpectrumTimeViews, SensitivityRescalesTheWaveform)
{
    loadVoice();
    showTab(kTabTime);
    // Sensitivity 0 sets the amplitude scale to ±40 in steps of 5.
    window().buttons().TrackBar->setValue(0);
    const SpectrumViewDefaults& view = program.state.spectrumView;
    EXPECT_EQ(view.amplitudeMax, 40);
    EXPECT_EQ(view.amplitudeMin, -40);
    EXPECT_EQ(view.amplitudeStep, 5);
    // The saturation lines moved with the scale.
    const WaveformGeometry geometry(waveformSpan(0, 0, analysis().soundLength), {-40, 40}, bottom().width(),
        bottom().height());
    const int row = geometry.y(0.9 * 40);
    EXPECT_GT(pixelsOf(bottom(), kRed, QRect(0, row, bottom().width(), 1)), bottom().width() / 2);
}

TEST_F(SpectrumTimeViews, MeasurementDragIsDrawnOnAFreshWaveform)
{
    loadVoice();
    showTab(kTabTime);
    const QImage clean = bottom().copy();
    dragBottom(200, 400);
    const QImage measured = bottom().copy();
    EXPECT_NE(measured, clean);
    // The same drag again gives the same picture: nothing piles up.
    dragBottom(200, 400);
    EXPECT_EQ(bottom(), measured);
    // A drag that goes nowhere measures nothing and leaves the picture.
    dragBottom(300, 300);
    EXPECT_EQ(bottom(), measured);
    // Another drag moves the readout: its old place is clear again.
    const int boxLeft = 404;
    // Pixels at x 404 and beyond are white after the 200 to 400 drag; after the 250 to 500 drag
    // that band holds no white.
    ASSERT_GT(pixelsOf(bottom(), qRgb(255, 255, 255), QRect(boxLeft, 0, 40, bottom().height())), 0);
    dragBottom(250, 500);
    EXPECT_EQ(pixelsOf(bottom(), qRgb(255, 255, 255), QRect(boxLeft, 0, 40, bottom().height())), 0);
}

// --- Instantaneous spectrum ---------------------------------------------------------------------

TEST_F(SpectrumTimeViews, PointerOnTheSpectrogramShowsTheSpectrumOfItsFrame)
{
    loadVoice();
    showTab(kTabFrequency);
    const int x = top().width() / 2;
    window().PaintEnergyTopMouseMove(x, 20);
    const FrameIndex frame = frameOfX(x, top().width(), analysis().energyFrameCount);
    const auto row = static_cast<std::size_t>(frame);
    // The view copies the frame's bins into row 0 of the energy table; three bins are compared.
    for (const std::size_t k : {1u, 10u, 300u})
        EXPECT_EQ(analysis().energyTable[0][k], analysis().energyTable[row][k]) << k;
    ASSERT_GT(analysis().frameF0[row], 0);
    // The F0 bar, 4 pixels wide at the frame's F0.
    const InstantSpectrumScale scale(window().buttons().ComboFreq->currentIndex(), bottom().width(),
        bottom().height(), analysis().binWidth);
    const int barX = scale.xOfHz(analysis().frameF0[row]);
    // The bar reaches two pixels above the panel's bottom edge.
    EXPECT_EQ(bottom().pixel(barX, bottom().height() - 2), kRed);
}

// The maximum frequency chooses how many bins the view spreads over its width.
TEST_F(SpectrumTimeViews, MaximumFrequencyRedrawsTheInstantSpectrum)
{
    loadVoice();
    showTab(kTabFrequency);
    const QImage at2500 = bottom().copy();
    window().buttons().ComboFreq->setCurrentIndex(0);
    window().ComboFreqChange();
    EXPECT_NE(bottom(), at2500);
    // Index 2 gives back the picture drawn before any change.
    window().buttons().ComboFreq->setCurrentIndex(2);
    window().ComboFreqChange();
    EXPECT_EQ(bottom(), at2500);
}

// --- Live -------------------------------------------------------------------------------------------

struct LiveCase {
    const char* name;
    std::int32_t tab;
    int buffers;
    QRgb colour; // drawn by the live view
};

class LiveTimeView : public SpectrumTimeViews, public testing::WithParamInterface<LiveCase> {};

TEST_P(LiveTimeView, FollowsTheMicrophone)
{
    VoiceSpec spec = voice();
    // No leading silence, so every captured buffer carries voice.
    spec.leadingSilenceSeconds = 0;
    const std::vector<std::int16_t> samples = synthesizeVoice(spec);
    showTab(GetParam().tab);
    microphoneOn();
    // Painting the panel black first means any colour found afterwards came from the live view.
    bottom().fill(Qt::black);
    feed(samples, GetParam().buffers);
    EXPECT_GT(pixelsOf(bottom(), GetParam().colour), 0);
}

// Each live view gets its own number of buffers to feed.
INSTANTIATE_TEST_SUITE_P(Tabs, LiveTimeView,
    testing::Values(LiveCase {"PowerColumns", kTabPower, 4, kGrey}, LiveCase {"Waveform", kTabTime, 3, kTraceBlue},
        LiveCase {"InstantSpectrum", kTabFrequency, 5, kTraceBlue}),
    test::namedBy([](const LiveCase& c) { return std::string(c.name); }));

// The live power column sits under the spectrogram's new columns, and the
// patient's spectrogram on the bottom panel is never drawn over.
TEST_F(SpectrumTimeViews, LivePowerColumnFollowsTheSpectrogram)
{
    VoiceSpec spec = voice();
    spec.leadingSilenceSeconds = 0;
    const std::vector<std::int16_t> samples = synthesizeVoice(spec);
    showTab(kTabPower);
    microphoneOn();
    feed(samples, 6);
    // The first new column is one scroll step right of the spectrogram's current column; its
    // lowest row must be grey.
    const int x1 = window().screenState().topColumnX + window().screenState().scrollStep;
    const int lowest = bottom().height() - 2;
    EXPECT_EQ(bottom().pixel(x1, lowest), kGrey);

    // After this click the power tab stays current, yet the live feed adds no grey to the lowest
    // row: the patient's spectrogram there is left alone.
    window().energyBottomBtnClick();
    ASSERT_EQ(window().TabIndicators().currentIndex(), kTabPower);
    bottom().fill(Qt::black);
    feed(samples, 6);
    EXPECT_EQ(pixelsOf(bottom(), kGrey, QRect(0, lowest, bottom().width(), 1)), 0);
}

} // namespace
} // namespace tiravel
