#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tiravel {

// One key of the landmark tool's piano: its note file in the data folder's
// "piano" folder, its hint and its equal-tempered pitch.
struct PianoKey {
    const char* note;   // "Do", "DoD", "Re", ... "Si": the file name's note
    std::int32_t octave; // French numbering: Do1 is about 65 Hz, La3 440 Hz
    const char* hint;   // the key's hint, as the therapist reads it
    bool sharp;         // a black key
    double hz;          // 440 x 2^((key - 33) / 12), key 0 = Do1

    // "Piano" + note + octave + ".WAV", e.g. "PianoSolD3.WAV".
    std::string fileName() const;
};

inline constexpr int kPianoKeyCount = 49;

// The 49 keys from Do1 to Do5, low to high.
const std::array<PianoKey, kPianoKeyCount>& pianoKeys();

// The key a letter of the keyboard plays: H J K L M (either case) play Do3,
// Re3, Mi3, Fa3, Sol3; -1 for any other letter.
int pianoKeyOfLetter(char letter);

// A synthetic piano note at hz, 16-bit mono samples at sampleRate: partials
// with a slight inharmonicity, a felt-hammer attack and a decay of about two
// seconds, the higher partials dying first.
std::vector<std::int16_t> synthesizePianoNote(double hz, std::uint32_t sampleRate = 22050);

// Writes the 49 note files into folder (created when missing); false when a
// file could not be written.
bool writePianoNotes(const std::string& folder);

} // namespace tiravel
