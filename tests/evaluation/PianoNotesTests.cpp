/*
 * Checks the piano key table and the note files built from it. pianoKeys() lists 49 equal-tempered
 * keys from Do1 to Do5, each with a solfege file name (D marks a sharp), a frequency and a hint,
 * and pianoKeyOfLetter() maps keyboard letters onto five of them. writePianoNotes() writes one WAV
 * per key. These files are read back through loadWavFile and VoiceMeasurer to check their pitch
 * and decay, while synthesizePianoNote() is probed directly for upper partials.
 */
#include "analysis/VoiceMeasures.h"
#include "audio/WavReader.h"
#include "evaluation/PianoNotes.h"
#include "platform/ProgressSink.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

namespace tiravel {
namespace {

TEST(PianoKeys, FortyNineEqualTemperedKeysNamedAsTheirFiles)
{
    const auto& keys = pianoKeys();
    EXPECT_EQ(keys.front().fileName(), "PianoDo1.WAV");
    EXPECT_EQ(keys[1].fileName(), "PianoDoD1.WAV");
    EXPECT_EQ(keys[32].fileName(), "PianoSolD3.WAV");
    EXPECT_EQ(keys[46].fileName(), "PianoLaD4.WAV");
    EXPECT_EQ(keys[47].fileName(), "PianoSi4.WAV");
    EXPECT_EQ(keys.back().fileName(), "PianoDo5.WAV");
    EXPECT_STREQ(keys[33].hint, "La 3 (440Hz)");
    EXPECT_STREQ(keys.back().hint, "Do5 1048Hz") << "one hint per key";
    // Key 33 is La3 at 440 Hz. Do1, 33 semitones lower, is 440 / 2^(33/12), about 65.41 Hz.
    EXPECT_DOUBLE_EQ(keys[33].hz, 440.0);
    EXPECT_NEAR(keys.front().hz, 65.41, 0.01) << "Do1";
    std::set<std::string> names;
    for (const PianoKey& key : keys)
        names.insert(key.fileName());
    // All 49 file names are distinct, so no note file overwrites another.
    EXPECT_EQ(names.size(), 49u);
}

TEST(PianoKeys, LettersHToMPlayDoToSolOfTheThirdOctave)
{
    const char* expected[] = {"PianoDo3.WAV", "PianoRe3.WAV", "PianoMi3.WAV", "PianoFa3.WAV", "PianoSol3.WAV"};
    const char letters[] = {'H', 'j', 'K', 'l', 'M'};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pianoKeys()[static_cast<std::size_t>(pianoKeyOfLetter(letters[i]))].fileName(), expected[i]);
    EXPECT_EQ(pianoKeyOfLetter('G'), -1);
    EXPECT_EQ(pianoKeyOfLetter('n'), -1);
}

// Read back through the program's WAV reader and pitch analysis, the notes
// the build writes sound at their key's pitch, and sound like a piano: a
// note with partials that decays, not a steady sine.
TEST(PianoNotes, WrittenNotesReadBackAtTheirPitch)
{
    test::TempFolder folder;
    const std::string piano = folder.path("piano").string();
    ASSERT_TRUE(writePianoNotes(piano));
    test::FreshEngine fresh;
    test::RecordingErrorReporter errors;
    NoProgress progress;
    VoiceMeasurer measurer;
    for (int key : {19, 21, 24, 33}) { // Sol2, La2, Do3, La3
        const PianoKey& note = pianoKeys()[static_cast<std::size_t>(key)];
        SCOPED_TRACE(note.fileName());
        loadWavFile(fresh.state, (std::filesystem::path(piano) / note.fileName()).string(), Language::French,
            errors, progress);
        ASSERT_EQ(fresh.state.loadStatus, 0);
        EXPECT_EQ(fresh.state.channelCount, 1);
        EXPECT_GT(fresh.state.soundLength, 55000) << "2.5 s at 22050 Hz";
        // The test takes the loaded samples as starting at index 1 of soundBuffer.
        const double* samples = fresh.state.soundBuffer.data() + 1;
        const VoiceMeasures measures = measurer.measure(samples, fresh.state.soundLength, 22050);
        // The measured mean F0 must lie within 1 % of the key's frequency.
        EXPECT_NEAR(measures.meanF0, note.hz, note.hz * 0.01);

        double early = 0;
        double late = 0;
        // Both windows are 2205 samples, 0.1 s at 22050 Hz, starting at 0.1 s and at 2.0 s into
        // the note.
        for (int i = 0; i < 2205; ++i) {
            early += std::abs(samples[2205 + i]);
            late += std::abs(samples[44100 + i]);
        }
        EXPECT_LT(late, early * 0.5) << "the note dies away";
    }
    // The folder holds exactly one file per key and nothing else.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(piano), std::filesystem::directory_iterator()), 49);
}

TEST(PianoNotes, ANoteHoldsSeveralPartials)
{
    const std::vector<std::int16_t> note = synthesizePianoNote(220);
    // Correlation with the second and third partials over the first 0.2 s.
    for (int k : {2, 3}) {
        double re = 0;
        double im = 0;
        double energy = 0;
        for (int i = 0; i < 4410; ++i) {
            // The partial frequencies are stretched by sqrt(1 + 0.0003 k^2), so the probe follows
            // slightly sharp harmonics, as a piano string has.
            const double phase = 2 * 3.141592653589793 * 220 * k * std::sqrt(1 + 0.0003 * k * k) * i / 22050;
            re += note[static_cast<std::size_t>(i)] * std::cos(phase);
            im += note[static_cast<std::size_t>(i)] * std::sin(phase);
            energy += static_cast<double>(note[static_cast<std::size_t>(i)]) * note[static_cast<std::size_t>(i)];
        }
        // Dividing the squared correlation by N/2 and by the total energy makes a pure sine at the
        // probed frequency score about 1. The share is therefore roughly the fraction of the
        // energy held by that partial over the 4410 samples (0.2 s).
        const double share = (re * re + im * im) / (4410.0 / 2) / energy;
        EXPECT_GT(share, 0.02) << "partial " << k << ": a sine would hold none";
    }
}

} // namespace
} // namespace tiravel
