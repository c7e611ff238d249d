/*
 * Drives the phonetogram window with synthetic voices, fed either live through the dispatcher or
 * from WAV files written to a temporary folder. It checks that each frame is counted in the grid
 * cell given by its pitch bin, its level and the current colour slot. speak synthesizes one voice
 * long enough for all its buffers and slices it into consecutive 1103-sample buffers. writeSiren
 * writes a file whose pitch sweeps around a centre, and framesIn sums one slot over all bins and
 * levels. openProfil fixes the plot at 1130 by 500, so ProfilePlot coordinates built with the same
 * size match the drawn image. Further tests cover failed and nested loads, clearing a slot, piano
 * keys, the patient record, the shared noise threshold and the captions.
 */
#include "UiTestSupport.h"
#include "audio/SyntheticVoice.h"
#include "evaluation/ui/TFormProfil.h"
#include "shell/LiveDispatcher.h"
#include "shell/ui/PaintBox.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

namespace tiravel::test {
namespace {

// 50 ms buffers of a voice at f0 Hz through the program's dispatcher.
void speak(Program& program, double f0, double peak, int buffers)
{
    VoiceSpec spec;
    spec.f0Hz = f0;
    spec.peakAmplitude = peak;
    // Each buffer gets 0.06 s of voice and the whole gets 0.1 s more, which exceeds the 0.05 s
    // each buffer reads. Slices at offset 1103 × b therefore stay inside the vector at the
    // buffers' rate.
    spec.seconds = 0.06 * buffers + 0.1;
    // With no attack, the first buffer already has the full peak, so a single buffer gives the
    // level of that peak.
    spec.attackSeconds = 0;
    const std::vector<std::int16_t> voice = synthesizeVoice(spec);
    for (int b = 0; b < buffers; ++b)
        program.analysisEngine().dispatcher().LiveAudioRecorder1Data(voice.data() + 1103 * b, 1103 * 2);
}

TFormProfil& openProfil(ProgramUnderTest& program)
{
    program->openTool(WindowId::Profil, kModeProfil, Preparation::OptionsAndResize);
    TFormProfil& profil = program->profil();
    profil.PaintProfil().setBoxSize(1130, 500);
    profil.DrawProfil(true);
    return profil;
}

// The frames counted in one slot, over every cell.
int framesIn(const VoiceProfile& profile, int slot)
{
    int frames = 0;
    // The sum runs over every pitch bin and every level of the slot, so a frame counted anywhere
    // in it is included.
    for (int bin = 0; bin < VoiceProfile::kBins; ++bin)
        for (int level = 0; level < VoiceProfile::kLevels; ++level)
            frames += profile.count(bin, level, slot);
    return frames;
}

// A sound file of a slow siren around centre Hz, from centre/2 to 3 centre/2.
std::string writeSiren(const TempFolder& folder, const std::string& name, double seconds)
{
    VoiceSpec spec;
    // A vibrato of 1 / seconds Hz makes exactly one pitch cycle over the file. A depth of 0.5
    // around 300 Hz gives the 150 to 450 Hz band checked later.
    spec.f0Hz = 300;
    spec.vibratoHz = 1 / seconds;
    spec.vibratoDepth = 0.5;
    spec.seconds = seconds;
    spec.peakAmplitude = 9000;
    const auto path = folder.path(name);
    writeFile(path, wavBytes(synthesizeVoice(spec)));
    return path.string();
}

TEST(PhonetogramWindow, ALiveFrameLandsAtItsPitchAndItsLevel)
{
    ProgramUnderTest program;
    TFormProfil& profil = openProfil(program);
    // The first click turns live capture on, and the click at the end turns it off again.
    profil.sbEnergyOn().click();
    EXPECT_EQ(program.analysis().toolMode, kModeProfil);
    EXPECT_TRUE(program.audioInput.isOpen());
    // Slot 1 is the live slot, and its caption says so.
    EXPECT_EQ(profil.sbFile(1).text(), QString::fromUtf8("Temps réel"));

    // A quiet and a loud voice at 200 Hz: the louder by 6 dB lands twelve
    // half-decibel levels higher, in the same pitch column.
    AnalysisState& analysis = program.analysis();
    // energyTable[0][0] is read right after each buffer, before the next one replaces it.
    speak(*program, 200, 300, 1);
    const double quietEnergy = analysis.energyTable[0][0];
    const int quietLevel = VoiceProfile::levelOf(quietEnergy);
    // Doubling the peak from 300 to 600 adds 20 log10(2) ≈ 6 dB, which is about twelve
    // half-decibel levels. The tolerance of one level allows for rounding.
    speak(*program, 200, 600, 1);
    const int loudLevel = VoiceProfile::levelOf(analysis.energyTable[0][0]);
    // Both levels must lie inside the grid, away from its edges, for their difference to mean
    // anything.
    ASSERT_GT(quietLevel, 1) << "energy " << quietEnergy;
    ASSERT_LT(loudLevel, 70);
    EXPECT_NEAR(loudLevel - quietLevel, 12, 1);
    const int bin = VoiceProfile::binOf(200, analysis.binWidth);
    EXPECT_NEAR(analysis.localF0, 200, 10);
    // Live frames go to slot 1, one frame per buffer.
    EXPECT_EQ(profil.profile().count(bin, quietLevel, 1), 1);
    EXPECT_EQ(profil.profile().count(bin, loudLevel, 1), 1);
    EXPECT_EQ(framesIn(profil.profile(), 1), 2) << "nothing counted anywhere else";

    // The disc of the last frame in the first slot's colour.
    const ProfilePlot plot(1130, 500);
    // The bin is turned back into hertz (bin times bin width) to find the x of the disc's centre.
    const QRgb centre = profil.PaintProfil().image().pixel(plot.x(bin * analysis.binWidth), plot.y(loudLevel));
    EXPECT_EQ(centre, qRgb(255, 20, 255));

    profil.sbEnergyOn().click();
    EXPECT_FALSE(program.audioInput.isCapturing());
}

TEST(PhonetogramWindow, AFileFillsTheCurrentSlotAndNoOther)
{
    ProgramUnderTest program;
    TFormProfil& profil = openProfil(program);
    TempFolder folder;
    // The "F" in the file name selects the woman category. The woman's reference is item 0 of
    // ComboRepere.
    const std::string path = writeSiren(folder, "sirene-ouF32.wav", 4.0);
    profil.sbFile(2).click();
    ASSERT_TRUE(profil.analyseFile(path));
    // A 4 s file gives far more than 100 frames, all in slot 2, the slot chosen before loading.
    EXPECT_GT(framesIn(profil.profile(), 2), 100);
    EXPECT_EQ(framesIn(profil.profile(), 1), 0);
    EXPECT_EQ(profil.sbFile(2).text(), "sirene-ouF32.wav");
    EXPECT_FALSE(profil.LabelWait().isVisibleTo(&profil));
    EXPECT_EQ(program.analysis().voiceCategory, 1) << "F in the name: a woman";
    EXPECT_EQ(profil.ComboRepere().currentIndex(), 0);
    // The siren fills a band from about 150 to 450 Hz.
    const double bw = program.analysis().binWidth;
    for (double hz : {180.0, 300.0, 420.0}) {
        int frames = 0;
        for (int level = 0; level < VoiceProfile::kLevels; ++level)
            for (int bin = VoiceProfile::binOf(hz, bw) - 1; bin <= VoiceProfile::binOf(hz, bw) + 1; ++bin)
                frames += profil.profile().count(bin, level, 2);
        EXPECT_GT(frames, 0) << hz << " Hz";
    }
    // Analysing the file also fills the ADV readout with a non-zero figure.
    EXPECT_TRUE(profil.LabelADV().text().startsWith("ADV: ")) << profil.LabelADV().text().toStdString();
    EXPECT_NE(profil.LabelADV().text(), "ADV: 0.00 %");
}

TEST(PhonetogramWindow, AFailedOrCancelledLoadLeavesTheGridUntouched)
{
    ProgramUnderTest program;
    TFormProfil& profil = openProfil(program);
    TempFolder folder;
    // Nothing has been chosen, so this file fills slot 1.
    ASSERT_TRUE(profil.analyseFile(writeSiren(folder, "take.wav", 2.0)));
    const int before = framesIn(profil.profile(), 1);

    profil.sbLoadClick(); // the dialog is not accepted
    EXPECT_EQ(framesIn(profil.profile(), 1), before);
    // A missing file and a 3-byte file both fail. Neither changes the grid or the slot's caption,
    // and neither leaves the wait label shown.
    EXPECT_FALSE(profil.analyseFile(folder.path("missing.wav").string()));
    writeFile(folder.path("short.wav"), {1, 2, 3});
    EXPECT_FALSE(profil.analyseFile(folder.path("short.wav").string()));
    EXPECT_EQ(framesIn(profil.profile(), 1), before);
    EXPECT_EQ(profil.sbFile(1).text(), "take.wav");
    EXPECT_FALSE(profil.LabelWait().isVisibleTo(&profil));
}

TEST(PhonetogramWindow, NothingElseReachesTheGridWhileAFileIsAnalysed)
{
    ProgramUnderTest program;
    TFormProfil& profil = openProfil(program);
    TempFolder folder;
    const std::string path = writeSiren(folder, "take.wav", 2.0);
    // The analysis lets the window handle its events: the user clicks meanwhile.
    bool clicked = false;
    // nestedAnalysis starts true, so the check that it is false shows the nested call ran and
    // refused. clicked shows the timer fired at all.
    bool nestedAnalysis = true;
    // The zero-delay timer fires while analyseFile lets events through. The slot click, the second
    // analysis and the microphone click inside it are all ignored, as the checks after it show.
    QTimer::singleShot(0, &profil, [&] {
        clicked = true;
        profil.sbFile(3).click();
        nestedAnalysis = profil.analyseFile(path);
        profil.sbEnergyOn().click();
    });
    ASSERT_TRUE(profil.analyseFile(path));
    ASSERT_TRUE(clicked);
    EXPECT_FALSE(nestedAnalysis);
    EXPECT_EQ(profil.profile().currentSlot(), 1);
    EXPECT_TRUE(profil.sbFile(1).isChecked());
    EXPECT_EQ(framesIn(profil.profile(), 3), 0);
    EXPECT_FALSE(profil.sbEnergyOn().isChecked());
    EXPECT_FALSE(program.audioInput.isOpen());
}

TEST(PhonetogramWindow, ClearingASlotMakesTheFirstFilledSlotCurrent)
{
    ProgramUnderTest program;
    TFormProfil& profil = openProfil(program);
    TempFolder folder;
    const std::string path = writeSiren(folder, "take.wav", 1.0);
    // All three slots get the same file, so clearing slot 2 leaves slots 1 and 3 filled.
    for (int slot : {1, 2, 3}) {
        profil.sbFile(slot).click();
        ASSERT_TRUE(profil.analyseFile(path));
    }
    profil.sbFile(2).click();
    // Slot 2 is current when it is cleared. The first filled slot, 1, becomes current, and slot 2
    // gets its empty caption back.
    profil.sbClearSpaceClick();
    EXPECT_EQ(framesIn(profil.profile(), 2), 0);
    EXPECT_GT(framesIn(profil.profile(), 3), 0);
    EXPECT_EQ(profil.profile().currentSlot(), 1);
    EXPECT_TRUE(profil.sbFile(1).isChecked());
    EXPECT_EQ(profil.sbFile(2).text(), profil.emptySlotCaption(2));
}

TEST(PhonetogramWindow, PianoKeysSwitchTheMicrophoneOnAndPlayTheirNote)
{
    ProgramUnderTest program;
    TFormProfil& profil = openProfil(program);
    // A piano key also switches live capture on. Key 3 plays PianoDo3.WAV from the piano folder.
    profil.pianoKey(3).click();
    EXPECT_TRUE(profil.sbEnergyOn().isChecked());
    EXPECT_TRUE(program.audioInput.isOpen());
    ASSERT_EQ(program.soundPlayer.played.size(), 1u);
    EXPECT_EQ(std::filesystem::path(program.soundPlayer.played[0]).filename(), "PianoDo3.WAV");
    EXPECT_EQ(std::filesystem::path(program.soundPlayer.played[0]).parent_path().filename(), "piano");
}

TEST(PhonetogramWindow, AMissingPianoFolderGivesTheInstallationMessageAndNoSound)
{
    ProgramUnderTest program;
    TFormProfil& profil = openProfil(program);
    // With the piano folder gone, the key shows the error window with a line naming the folder,
    // and no sound is played.
    program.installation.removeFolder("div_tiravel/piano");
    profil.pianoKey(0).click();
    EXPECT_TRUE(program.soundPlayer.played.empty());
    ASSERT_FALSE(program.presenter.shown.empty());
    EXPECT_EQ(program.presenter.shown.back().name, "FormError");
    EXPECT_TRUE(program.presenter.shown.back().line1.contains("piano")) << program.presenter.shown.back().line1.toStdString();
}

TEST(PhonetogramWindow, ThePictureGoesToThePatientRecordAndTheReport)
{
    ProgramUnderTest program;
    TFormProfil& profil = openProfil(program);
    // The window writes its picture to a file whose name contains "Profil" and records its path in
    // the shared state.
    profil.sbPatientClick();
    EXPECT_EQ(program.presenter.shown.back().name, "FormPatient");
    const std::string& picture = program.state.pictures.phonetogram;
    ASSERT_FALSE(picture.empty());
    EXPECT_TRUE(std::filesystem::exists(picture));
    EXPECT_NE(std::filesystem::path(picture).filename().string().find("Profil"), std::string::npos) << picture;
}

TEST(PhonetogramWindow, NoiseThresholdIsSharedAndTheReferenceFollowsTheCategory)
{
    ProgramUnderTest program;
    TFormProfil& profil = openProfil(program);
    // The noise slider writes straight to the shared track bar state, and a reopened window reads
    // the value back.
    profil.TrackBarProfil().setValue(8);
    EXPECT_EQ(program.state.trackBars.noisePosition, 8);
    struct Case {
        int item;
        int category;
    };
    // Each reference item selects a category: item 0 is the woman (1), item 1 the man (0), and
    // items 2 and 3 categories 2 and 3.
    for (const Case c : {Case {0, 1}, Case {1, 0}, Case {2, 2}, Case {3, 3}}) {
        profil.ComboRepere().setCurrentIndex(c.item);
        profil.ComboRepereChange();
        EXPECT_EQ(program.analysis().voiceCategory, c.category) << "item " << c.item;
    }
    program.analysis().voiceCategory = 0;
    // Reopening with category 0 selects item 1, the reverse of the mapping above.
    openProfil(program);
    EXPECT_EQ(profil.ComboRepere().currentIndex(), 1);
    EXPECT_EQ(profil.TrackBarProfil().value(), 8);
}

TEST(PhonetogramWindow, TextsInTheThreeLanguages)
{
    struct Case {
        Language language;
        const char* emptySlot;
        const char* firstReference;
        const char* wait;
    };
    // Each language's caption of an empty slot 1, its first reference item and its wait label.
    const Case cases[] = {
        {Language::French, "Couleur 1", "Repère femme", "Un moment SVP"},
        {Language::English, "Color 1", "Women pitchmarks", "One moment please"},
        {Language::Spanish, "Colores 1", "Referencia Mujeres", "Un momento por favor"},
    };
    for (const Case& c : cases) {
        ProgramUnderTest program(c.language);
        TFormProfil& profil = openProfil(program);
        EXPECT_EQ(profil.sbFile(1).text(), QString::fromUtf8(c.emptySlot));
        EXPECT_EQ(profil.ComboRepere().itemText(0), QString::fromUtf8(c.firstReference));
        EXPECT_EQ(profil.LabelWait().text(), QString::fromUtf8(c.wait));
    }
}

} // namespace
} // namespace tiravel::test
