#include "DemoDatabase.h"

#include "audio/WavWriter.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace tiravel {

namespace {

// What a pathology adds to a healthy voice at severity 1. The healthy
// voice is the synthesizer's default (jitter 0.3 %, shimmer 2 %, breath 1 %).
struct Defect {
    double jitter = 0;       // added relative F0 deviation
    double shimmer = 0;      // added relative amplitude deviation
    double breath = 0;       // added breath noise
    double tilt = 0;         // dB per octave
    double pitch = 1.0;      // usual pitch multiplied by 1 + (pitch - 1) * severity
    double tremor = 0;       // relative pitch and level tremor at 5 Hz
    double declineDb = 0;    // level lost over the take
    bool hardOnset = false;
};

// The defects of each code of the database, from the clinical picture of
// the bundled classification: lesions of the fold's edge (nodule, polyp,
// cyst) add breath and shimmer, a paralysis leaks much breath and loses
// the regularity of the pitch, and so on.
Defect defectOf(int code)
{
    switch (code) {
    case 1101: // vocal fold nodules
    case 7101: // childhood vocal nodules
        return {.jitter = 0.006, .shimmer = 0.06, .breath = 0.25, .tilt = 2};
    case 1102: // polyp
        return {.jitter = 0.012, .shimmer = 0.09, .breath = 0.3, .tilt = 2};
    case 1103: // Reinke's oedema: low, rough voice
        return {.jitter = 0.01, .shimmer = 0.07, .breath = 0.15, .tilt = 3, .pitch = 0.75};
    case 1401: // presbyphonia
        return {.jitter = 0.012, .shimmer = 0.06, .breath = 0.3, .tilt = 3, .tremor = 0.01};
    case 2103: // reflux laryngitis
        return {.jitter = 0.007, .shimmer = 0.05, .breath = 0.15};
    case 2104: // smoker's laryngitis: low and rough
        return {.jitter = 0.01, .shimmer = 0.08, .breath = 0.2, .pitch = 0.85};
    case 4101: // unilateral paralysis: strong breath leak, unstable pitch
        return {.jitter = 0.025, .shimmer = 0.09, .breath = 0.8, .tilt = 6};
    case 4203: // essential tremor
        return {.jitter = 0.004, .shimmer = 0.02, .breath = 0.05, .tremor = 0.05};
    case 4301: // parkinsonian hypophonia: weak, fading, breathy
        return {.jitter = 0.006, .shimmer = 0.05, .breath = 0.35, .tilt = 4, .declineDb = 10};
    case 5101: // muscle tension dysphonia: pressed, hard attacks
        return {.jitter = 0.008, .shimmer = 0.05, .breath = 0.1, .tilt = -2, .hardOnset = true};
    case 5102: // hypofunctional dysphonia: breathy, poor in harmonics
        return {.jitter = 0.004, .shimmer = 0.04, .breath = 0.45, .tilt = 8};
    case 5105: // vocal fatigue
        return {.jitter = 0.005, .shimmer = 0.05, .breath = 0.2, .tilt = 3, .declineDb = 6};
    case 7201: // mutational falsetto: a man's voice far too high
        return {.jitter = 0.008, .shimmer = 0.04, .breath = 0.2, .pitch = 2.0};
    case 9102: // scar: stiff fold, irregular and breathy
        return {.jitter = 0.015, .shimmer = 0.09, .breath = 0.4, .tilt = 4};
    default: // a normal voice
        return {};
    }
}

// The speaker's usual pitch for its age, with a little variation between
// speakers drawn from the identifier.
Speaker speakerOf(const DemoRecording& r)
{
    Speaker speaker = speakerPreset(r.speaker);
    double f0 = speaker.f0Hz * (1 + 0.08 * std::sin(r.number * 2.1));
    if (r.speaker == SpeakerKind::Child)
        f0 *= 1 + 0.03 * (8 - r.age); // the voice lowers as the child grows
    else if (r.speaker == SpeakerKind::Woman && r.age >= 55)
        f0 *= 0.88; // after menopause
    else if (r.speaker == SpeakerKind::Man && r.age >= 70)
        f0 *= 1.1; // the ageing man's voice rises
    speaker.f0Hz = f0;
    return speaker;
}

constexpr auto H = SpeakerKind::Man;
constexpr auto F = SpeakerKind::Woman;
constexpr auto E = SpeakerKind::Child;
constexpr auto Before = Therapy::Before;
constexpr auto After = Therapy::After;

DemoRecording normal(int number, SpeakerKind speaker, int age, int handicapIndex)
{
    return {number, 0, speaker, age, 0, Therapy::None, false, 0, handicapIndex};
}

DemoRecording patient(int number, int code, SpeakerKind speaker, int age, double severity, int handicapIndex,
    Therapy therapy = Therapy::None)
{
    return {number, code, speaker, age, severity, therapy, false, 0, handicapIndex};
}

DemoRecording siren(int number, int code, SpeakerKind speaker, int age, double severity)
{
    return {number, code, speaker, age, severity, Therapy::None, true, 0, 0};
}

// A patient who filled in the self-assessment (total of five scores, 5..25)
// rather than the handicap index.
DemoRecording selfAssessed(int number, int code, SpeakerKind speaker, int age, double severity, int autoEvaluation)
{
    return {number, code, speaker, age, severity, Therapy::None, false, autoEvaluation, 0};
}

} // namespace

const std::vector<DemoRecording>& demoRecordings()
{
    static const std::vector<DemoRecording> table = {
        // Normal voices of every category and age; a small handicap index.
        normal(1, H, 22, 2), normal(2, H, 35, 4), normal(3, H, 47, 0), normal(4, H, 58, 6), normal(5, H, 72, 10),
        normal(6, F, 19, 3), normal(7, F, 28, 0), normal(8, F, 41, 5), normal(9, F, 53, 2), normal(10, F, 66, 8),
        normal(11, E, 6, 0), normal(12, E, 8, 2), normal(13, E, 10, 0), normal(14, E, 12, 4),
        // Sirens: glides over the range, normal and pathological.
        siren(15, 0, H, 31, 0), siren(16, 0, F, 26, 0), siren(17, 0, E, 9, 0), siren(18, 0, E, 11, 0),
        siren(19, 1101, F, 33, 0.7), siren(20, 4101, H, 59, 0.8),
        // Pathological voices, the handicap index following the severity.
        patient(21, 1101, F, 24, 0.6, 30), patient(22, 1101, F, 37, 1.0, 52), patient(23, 1101, F, 45, 0.4, 22),
        patient(24, 1102, H, 43, 0.8, 46), patient(25, 1102, F, 51, 1.0, 58), patient(26, 1103, F, 56, 0.9, 44),
        patient(27, 1103, F, 63, 0.6, 36), patient(28, 1401, H, 78, 0.8, 40), patient(29, 1401, F, 81, 0.7, 38),
        patient(30, 2104, H, 54, 0.8, 34), patient(31, 4101, H, 62, 1.0, 82), patient(32, 4101, F, 48, 0.7, 64),
        patient(33, 4203, F, 69, 0.8, 42), patient(34, 4301, H, 74, 0.9, 60), patient(35, 5101, F, 32, 0.7, 28),
        patient(36, 5101, H, 39, 0.9, 34), patient(37, 5102, F, 29, 0.8, 40), patient(38, 7101, E, 8, 0.8, 24),
        patient(39, 7101, E, 10, 0.5, 16), patient(40, 7201, H, 16, 0.9, 48), patient(41, 2103, F, 44, 0.5, 20),
        patient(42, 9102, H, 50, 0.9, 70),
        // Before and after therapy: the same identifier, a milder voice after.
        patient(43, 1101, F, 27, 0.9, 48, Before), patient(43, 1101, F, 27, 0.3, 18, After),
        patient(44, 1101, F, 34, 1.0, 56, Before), patient(44, 1101, F, 34, 0.4, 24, After),
        patient(45, 1102, F, 46, 0.9, 50, Before), patient(45, 1102, F, 46, 0.3, 16, After),
        patient(46, 4101, F, 52, 1.0, 78, Before), patient(46, 4101, F, 52, 0.5, 42, After),
        patient(47, 4101, H, 61, 0.9, 72, Before), patient(47, 4101, H, 61, 0.4, 36, After),
        patient(48, 5101, H, 41, 0.9, 38, Before), patient(48, 5101, H, 41, 0.3, 12, After),
        patient(49, 5102, F, 35, 1.0, 46, Before), patient(49, 5102, F, 35, 0.4, 20, After),
        patient(50, 7101, E, 9, 1.0, 30, Before), patient(50, 7101, E, 9, 0.4, 10, After),
        patient(51, 1103, F, 58, 1.0, 54, Before), patient(51, 1103, F, 58, 0.6, 34, After),
        patient(52, 5105, F, 38, 0.9, 36, Before), patient(52, 5105, F, 38, 0.3, 14, After),
        // Self-assessed patients.
        selfAssessed(53, 0, H, 44, 0, 7), selfAssessed(54, 0, F, 33, 0, 6), selfAssessed(55, 1101, F, 30, 0.8, 17),
        selfAssessed(56, 4101, F, 57, 0.9, 21), selfAssessed(57, 5105, H, 48, 0.6, 13),
        selfAssessed(58, 1401, H, 76, 0.7, 15)};
    return table;
}

std::string demoFileName(const DemoRecording& r)
{
    char identifier[8];
    std::snprintf(identifier, sizeof identifier, "SY%03d", r.number % 1000);
    std::string name = identifier;
    if (r.autoEvaluation > 0)
        name += "AE" + std::to_string(r.autoEvaluation);
    if (r.handicapIndex > 0)
        name += "HI" + std::to_string(r.handicapIndex);
    if (r.siren)
        name += "_siren";
    if (r.therapy == Therapy::Before)
        name += "_avant";
    else if (r.therapy == Therapy::After)
        name += "_apres";
    char ending[16];
    std::snprintf(ending, sizeof ending, "_%04d%s%02d.wav", r.pathologyCode % 10000,
        r.speaker == SpeakerKind::Woman ? "F" : r.speaker == SpeakerKind::Child ? "E" : "H", r.age % 100);
    return name + ending;
}

Take demoTake(const DemoRecording& r)
{
    const Defect d = defectOf(r.pathologyCode);
    const double s = r.severity;
    Take take;
    take.speaker = speakerOf(r);
    take.speaker.f0Hz *= 1 + (d.pitch - 1) * s;
    if (r.siren)
        take.phones = {Phone {"a", 1.4, 0.8, 2.2}, Phone {"a", 1.4, 2.2, 0.8}};
    else
        take.phones = {Phone {"a", 2.4, 1.03, 0.96}};
    VoiceQuality& v = take.voice;
    v.jitter += d.jitter * s;
    v.shimmer += d.shimmer * s;
    v.breath += d.breath * s;
    v.tilt = d.tilt * s;
    v.tremorHz = d.tremor > 0 ? 5 : 0;
    v.tremorPitch = d.tremor * s;
    v.tremorLevel = 4 * d.tremor * s;
    v.levelDeclineDb = d.declineDb * s;
    v.onset = d.hardOnset && s >= 0.5 ? Onset::Hard : Onset::Soft;
    take.seed = static_cast<std::uint32_t>(r.number * 2 + (r.therapy == Therapy::After ? 1 : 0));
    return take;
}

std::string demoDatabaseReadme()
{
    return "SYNTHETIC DEMONSTRATION DATABASE / BASE DE DÉMONSTRATION SYNTHÉTIQUE / BASE DE DEMOSTRACIÓN SINTÉTICA\n"
           "\n"
           "Every WAV file of this folder was generated when TIRAVEL 4 was built, by the program's own\n"
           "voice synthesizer. None of them is a recording of a person, and the patients they name\n"
           "(identifiers SY001 to SY058) do not exist. Each voice carries the defects its pathology\n"
           "code calls for at a chosen severity, so that the statistics pages have structure to show;\n"
           "they are a demonstration, not clinical data.\n"
           "\n"
           "To use your own database, delete these files and put your recordings here as mono WAV\n"
           "files (16-bit, 22050 Hz is best), named by the convention the statistics read:\n"
           "  - characters 1 to 5: the patient's identifier, two letters and three digits (DU001);\n"
           "  - anywhere after them: AE followed by the auto-evaluation score, HI followed by the\n"
           "    handicap index, \"siren\" for a siren, \"avant\"/\"apres\" before/after therapy;\n"
           "  - at the end: the four-digit pathology code of the classification, the category letter\n"
           "    (H or M man, F woman, E or C child) and the two-digit age, then \".wav\".\n"
           "For example DU001HI40_avant_1101F45.wav is a 45-year-old woman with vocal fold nodules,\n"
           "handicap index 40, before therapy.\n"
           "\n"
           "Tous les fichiers WAV de ce dossier sont synthétiques : ils ont été produits par le\n"
           "synthétiseur de voix du programme lors de sa construction, ce ne sont pas des enregistrements\n"
           "et les patients qu'ils nomment n'existent pas. Pour utiliser votre propre base, remplacez-les\n"
           "par vos enregistrements WAV mono nommés selon la même convention (identifiant, AE/HI,\n"
           "siren, avant/apres, puis code de pathologie, lettre de catégorie et âge avant \".wav\").\n"
           "\n"
           "Todos los archivos WAV de esta carpeta son sintéticos: los produjo el sintetizador de voz del\n"
           "programa al construirlo, no son grabaciones y los pacientes que nombran no existen. Para usar\n"
           "su propia base, sustitúyalos por sus grabaciones WAV mono nombradas con la misma convención\n"
           "(identificador, AE/HI, siren, avant/apres, luego código de patología, letra de categoría y\n"
           "edad antes de \".wav\").\n";
}

bool writeDemoDatabase(const std::vector<std::string>& folders)
{
    bool written = true;
    for (const std::string& folder : folders) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
    }
    for (const DemoRecording& recording : demoRecordings()) {
        const std::vector<std::int16_t> samples = synthesize(demoTake(recording));
        for (const std::string& folder : folders) {
            const std::string path = (std::filesystem::path(folder) / demoFileName(recording)).string();
            if (!writeWav16Mono(path, samples, kSynthesisRate))
                written = false;
        }
    }
    for (const std::string& folder : folders) {
        std::ofstream readme(std::filesystem::path(folder) / "README.txt", std::ios::binary);
        readme << demoDatabaseReadme();
        if (!readme.good()) {
            std::fprintf(stderr, "cannot write %s/README.txt\n", folder.c_str());
            written = false;
        }
    }
    return written;
}

} // namespace tiravel
