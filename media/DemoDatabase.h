#pragma once

#include "media/VoiceSynthesizer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tiravel {

// The demonstration database of the media library: synthetic recordings of
// imaginary patients, named by the recording name convention so that the
// "Base de données" and "Statistiques" pages have something to show. Each
// voice carries the defects of its pathology code at its severity, so the
// statistics find real structure: pathological codes have more indicators
// above 1 than normal voices, "after therapy" takes are milder than their
// "before" takes, and the handicap index grows with the noise of the voice.

enum class Therapy { None, Before, After };

// One recording of the table: who, which code, how severe.
struct DemoRecording {
    int number = 0;           // the identifier's digits: "SY" + three digits
    int pathologyCode = 0;    // a code of the bundled classification; 0 a normal voice
    SpeakerKind speaker = SpeakerKind::Man; // Man, Woman or Child
    int age = 0;
    double severity = 0;      // 0 none .. 1 marked
    Therapy therapy = Therapy::None;
    bool siren = false;       // a glide from low to high and back instead of a held /a/
    int autoEvaluation = 0;   // "AE" score in the name (0: none)
    int handicapIndex = 0;    // "HI" score in the name (0: none)
};

// Every recording of the database, in identifier order.
const std::vector<DemoRecording>& demoRecordings();

// The file name of a recording, for example "SY012HI48_avant_1101F34.wav".
std::string demoFileName(const DemoRecording& recording);

// The recording's take, which lasts 2 to 4 seconds.
Take demoTake(const DemoRecording& recording);

// The README of a generated database folder: what the recordings are and
// how a clinic replaces them with its own.
std::string demoDatabaseReadme();

// Writes every recording and README.txt into each folder (created when
// missing). False, after a message on standard error, when a file could not
// be written.
bool writeDemoDatabase(const std::vector<std::string>& folders);

} // namespace tiravel
