// The reference sounds of the media library as the build wrote them: every
// file of the sound library's buttons is there, marked as synthetic, and a
// handful of them, measured with the program's own analysis, show what
// their comments say.
#include "analysis/PeakTools.h"
#include "evaluation/spectrum/HeadlessAnalysis.h"
#include "media/ReferenceSounds.h"
#include "support/TestNames.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

namespace tiravel {
namespace {

namespace fs = std::filesystem;

const fs::path kMediaFolder = TIRAVEL_MEDIA_FOLDER;

// The files the sound library's buttons play.
const char* const kLibraryFiles[] = {"a_homme.WAV", "a_femme.WAV", "a_enfant.WAV", "maitrecorbeau_homme.WAV",
    "maitrecorbeau_femme.WAV", "maitrecorbeau_enfant.WAV", "sirene_homme.WAV", "sirene_femme.WAV", "sirene_enfant.WAV",
    "appel_homme.WAV", "appel_femme.WAV", "appel_enfant.WAV", "afort_homme.WAV", "afort_femme.WAV", "afort_enfant.WAV",
    "declame_homme.WAV", "declame_femme.WAV", "declame_enfant.WAV", "vocaliseSoprano.WAV", "vocaliseMezzo.WAV",
    "vocaliseTenor.WAV", "vocaliseBaryton.WAV", "vocaliseBasse.WAV", "vocaliseAlto.WAV", "voyelles_femme.WAV",
    "voyelles_enfant.WAV", "orales_nasales.WAV", "constrictives_sonores.WAV", "constrictives_sourdes.WAV",
    "occlusives_sonores.WAV", "occlusives_sourdes.WAV", "nasales.WAV", "autres_consonnes.WAV", "bonjour_homme.WAV",
    "bonjour_femme.WAV", "bonjour_enfant.WAV", "phrase_homme.WAV", "phrase_femme.WAV", "phrase_enfant.WAV",
    "voyelles_homme.WAV", "violon.WAV", "flutepan.WAV", "la.WAV", "piano.WAV", "clic.WAV", "chirp.WAV", "toux.WAV",
    "souffle.WAV", "sifflement.WAV", "papier_froisse.WAV", "bruit_blanc.WAV", "a_40dB.WAV", "a_60dB.WAV", "a_80dB.WAV",
    "a_100dB.WAV", "hommeasouffle.WAV", "voix_instable.WAV", "voixpauvreinstable.WAV", "attaque_dure.WAV",
    "timbre_appauvri.WAV", "voix_soufflee.WAV", "voix_faible.WAV", "parkinson.WAV", "Voix_instable2.WAV",
    "voixinstablehauteur.WAV", "voixinstableintensite.WAV", "voix_instable3.WAV", "dysphspasmodphrase.WAV",
    "dysphspasmod2phrase.WAV", "femmephraserauqueserree.WAV", "hommetracheo.WAV", "hommevoixoeso.WAV",
    "voixspasmee.WAV", "voixbitonale.WAV", "paralysie_recurr.WAV"};

struct Analysed {
    FileAnalysis result;
    AnalysisState& state;
};

// The file analysed as the evaluation screen does; the state keeps its
// frame table and samples.
Analysed analyse(const std::string& file)
{
    static const std::unique_ptr<AnalysisState> state = std::make_unique<AnalysisState>();
    test::RecordingErrorReporter errors;
    FileAnalysis result = analyseSoundFile(*state, (kMediaFolder / file).string(), true, errors);
    EXPECT_EQ(result.loadStatus, 0) << file;
    return {std::move(result), *state};
}

// The time of a frame of the analysed sound, in seconds from its start.
double frameSeconds(const AnalysisState& state, int frame)
{
    return static_cast<double>(frame) * (state.soundLength / state.energyFrameCount) / 22050.0;
}

TEST(ReferenceSounds, EveryFileOfTheLibraryIsWrittenAsAMono16BitWav)
{
    const std::vector<std::string> made = referenceSoundFiles();
    EXPECT_EQ(std::set<std::string>(made.begin(), made.end()),
        std::set<std::string>(std::begin(kLibraryFiles), std::end(kLibraryFiles)));
    for (const char* file : kLibraryFiles) {
        std::ifstream in(kMediaFolder / file, std::ios::binary);
        ASSERT_TRUE(in.good()) << file << " is missing from " << kMediaFolder;
        std::string header(44, '\0');
        in.read(header.data(), 44);
        ASSERT_EQ(header.substr(0, 4), "RIFF") << file;
        EXPECT_EQ(header[22], 1) << file << " has one channel";
        EXPECT_EQ(static_cast<unsigned char>(header[24]) | static_cast<unsigned char>(header[25]) << 8, 22050) << file;
        EXPECT_EQ(header[34], 16) << file << " has 16-bit samples";
        EXPECT_GT(fs::file_size(kMediaFolder / file), 44u + 2 * 22050u) << file << " lasts at least a second";
    }
}

TEST(ReferenceSounds, TheFolderSaysItsSoundsAreSyntheticAndHowToReplaceThem)
{
    std::ifstream in(kMediaFolder / "README.txt");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("SYNTHETIC"), std::string::npos);
    EXPECT_NE(text.find("same names"), std::string::npos);
    EXPECT_NE(text.find("synthétiques"), std::string::npos);
    EXPECT_NE(text.find("sintéticos"), std::string::npos);
}

TEST(ReferenceSounds, AnUnknownNameMakesNoSound)
{
    EXPECT_TRUE(makeReferenceSound("inconnu.WAV").empty());
}

// "Voix normales": the sustained vowels of a man, a woman and a child are at
// their speakers' pitch, and all five indicators read as normal.
TEST(ReferenceSounds, TheNormalVoicesAreNormal)
{
    for (const auto& [file, hz] :
        {std::pair {"a_homme.WAV", 110.0}, std::pair {"a_femme.WAV", 210.0}, std::pair {"a_enfant.WAV", 300.0}}) {
        const FileAnalysis a = analyse(file).result;
        EXPECT_NEAR(a.selectionMeanF0, hz, 0.05 * hz) << file;
        for (double value : a.indicators.inOrder())
            EXPECT_LT(value, 1.0) << file;
    }
}

// What a comment names reads on the side it says on the program's
// indicators: above 1 for a defect, below 1 for a strength.
struct CommentedIndicator {
    const char* name;
    const char* file;
    double IndicatorValues::*indicator;
    bool pathological;
};

class ReferenceSoundComment : public testing::TestWithParam<CommentedIndicator> {};

TEST_P(ReferenceSoundComment, ReadsOnItsIndicator)
{
    const CommentedIndicator& c = GetParam();
    const double value = analyse(c.file).result.indicators.*c.indicator;
    if (c.pathological) {
        EXPECT_GT(value, 1.0) << c.file;
    } else {
        EXPECT_LT(value, 1.0) << c.file;
    }
}

INSTANTIATE_TEST_SUITE_P(ReferenceSounds, ReferenceSoundComment,
    testing::Values(
        // "Attaque dure" / "Instabilité en hauteur importante"
        CommentedIndicator {"HardAttack", "attaque_dure.WAV", &IndicatorValues::attackAlteration, true},
        CommentedIndicator {"HardAttackPitch", "attaque_dure.WAV", &IndicatorValues::pitchInstability, true},
        // "bonne stabilité en fréquence" / "peu d'harmoniques visibles"
        CommentedIndicator {"PoorManSteadyPitch", "voixpauvreinstable.WAV", &IndicatorValues::pitchInstability, false},
        CommentedIndicator {"PoorManHarmonics", "voixpauvreinstable.WAV", &IndicatorValues::harmonicPoverty, true},
        // "Toute l'énergie est concentrée sur la fréquence fondamentale"
        CommentedIndicator {"Hypophonia", "voix_faible.WAV", &IndicatorValues::harmonicPoverty, true},
        // "Importante instabilité en hauteur dans les 2 premières secondes"
        CommentedIndicator {"UnstablePitch", "voixinstablehauteur.WAV", &IndicatorValues::pitchInstability, true},
        // "Importante instabilité en intensité"
        CommentedIndicator {"UnstableIntensity", "voixinstableintensite.WAV", &IndicatorValues::amplitudeInstability,
            true},
        // "Instabilité en hauteur et en intensité" / "bruit autour de 1000 Hz"
        CommentedIndicator {"ParkinsonPitch", "parkinson.WAV", &IndicatorValues::pitchInstability, true},
        CommentedIndicator {"ParkinsonLevel", "parkinson.WAV", &IndicatorValues::amplitudeInstability, true},
        CommentedIndicator {"ParkinsonNoise", "parkinson.WAV", &IndicatorValues::noiseSignalRatio, true},
        // "Bruit important" / "Seulement 2 harmoniques significatives"
        CommentedIndicator {"ParalysisNoise", "paralysie_recurr.WAV", &IndicatorValues::noiseSignalRatio, true},
        CommentedIndicator {"ParalysisHarmonics", "paralysie_recurr.WAV", &IndicatorValues::harmonicPoverty, true},
        // "Présence importante de souffle"
        CommentedIndicator {"BreathyMan", "hommeasouffle.WAV", &IndicatorValues::noiseSignalRatio, true}),
    test::namedBy([](const CommentedIndicator& c) { return c.name; }));

// "Vibration parasite à 50 Hz qui disparaît à 2.5 s": the subharmonics of
// the frames before 2.5 s of voice, none after.
TEST(ReferenceSounds, TheBiphonicVoicesSubharmonicStopsAfterTwoAndAHalfSeconds)
{
    const Analysed a = analyse("voixbitonale.WAV");
    const double voiceStart = 0.2; // the leading silence
    double before = 0, after = 0;
    int beforeCount = 0, afterCount = 0;
    for (int p = 1; p <= a.state.energyFrameCount; ++p) {
        const double t = frameSeconds(a.state, p) - voiceStart;
        if (t > 0.5 && t < 2.3) {
            before += a.state.frameSubharmonic[p];
            ++beforeCount;
        } else if (t > 2.7 && t < 3.9) {
            after += a.state.frameSubharmonic[p];
            ++afterCount;
        }
    }
    ASSERT_GT(beforeCount, 0);
    ASSERT_GT(afterCount, 0);
    before /= beforeCount;
    after /= afterCount;
    EXPECT_GT(before, 0.01) << "subharmonics while the 50 Hz vibration lasts";
    EXPECT_LT(after, before / 10) << "and hardly any after it stops";
}

// "Aucune énergie au delà de 1500 Hz": in every voiced frame of the
// laryngectomy voice, the strongest bin above 1600 Hz is 40 dB below the
// strongest below 1500 Hz; the harmonics reach up to 1500 Hz. (In the last
// milliseconds of the fade, the file's own 16-bit rounding is all there is
// above 1500 Hz: frames 20 dB below the loudest are left out.)
TEST(ReferenceSounds, TheLaryngectomyVoiceHasNothingAbove1500Hz)
{
    const Analysed a = analyse("hommetracheo.WAV");
    const double binWidth = a.state.binWidth;
    const int limitBin = static_cast<int>(1500 / binWidth);
    const int aboveBin = static_cast<int>(std::ceil(1600 / binWidth));
    int voicedFrames = 0;
    double highestHarmonicRatio = 0;
    double loudest = 0;
    for (int p = 1; p <= a.state.energyFrameCount; ++p)
        for (int k = 1; k <= limitBin; ++k)
            loudest = std::max(loudest, a.state.energyTable[p][k]);
    for (int p = 1; p <= a.state.energyFrameCount; ++p) {
        double frameLoudest = 0;
        for (int k = 1; k <= limitBin; ++k)
            frameLoudest = std::max(frameLoudest, a.state.energyTable[p][k]);
        if (a.state.frameF0[p] <= 0 || frameLoudest < loudest / 10)
            continue;
        ++voicedFrames;
        double below = 0, above = 0, nearLimit = 0;
        for (int k = 1; k <= limitBin; ++k)
            below = std::max(below, a.state.energyTable[p][k]);
        for (int k = aboveBin; k < 513; ++k)
            above = std::max(above, a.state.energyTable[p][k]);
        for (int k = static_cast<int>(1200 / binWidth); k <= limitBin; ++k)
            nearLimit = std::max(nearLimit, a.state.energyTable[p][k]);
        ASSERT_LT(above, below / 100) << "frame " << p << " of level " << frameLoudest << " (loudest " << loudest
                                      << ")";
        highestHarmonicRatio = std::max(highestHarmonicRatio, nearLimit / below);
    }
    EXPECT_GT(voicedFrames, 500);
    EXPECT_GT(highestHarmonicRatio, 0.01) << "harmonics between 1200 and 1500 Hz stand out";
}

// "/a/ 40 dB" .. "/a/ 100 dB": the same vowel 20 dB louder from one file to
// the next, measured on the samples as the program reads them.
TEST(ReferenceSounds, TheFourLevelsRiseByTwentyDecibels)
{
    double previous = 0;
    for (const char* file : {"a_40dB.WAV", "a_60dB.WAV", "a_80dB.WAV", "a_100dB.WAV"}) {
        const Analysed a = analyse(file);
        double sum = 0;
        const int first = static_cast<int>(0.5 * 22050), last = static_cast<int>(1.9 * 22050);
        for (int i = first; i < last; ++i)
            sum += a.state.soundBuffer[i] * a.state.soundBuffer[i];
        const double level = toDecibel(std::sqrt(sum / (last - first)));
        if (previous != 0) {
            EXPECT_NEAR(level - previous, 20.0, 1.0) << file;
        }
        previous = level;
    }
}

} // namespace
} // namespace tiravel
