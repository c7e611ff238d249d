// Opening a patient record in the patient window, as the therapist does it:
// a click in the patient list, the record read, shown in the edit box with
// the caret at its end, the summary read back from it and the window drawn.
// A typical record of a few hundred kB against one of 50 MB (the target:
// under one second); with the 50 MB record open, a change of page and a
// save. Runs on the offscreen platform.
#include "SilentServices.h"
#include "audio/ScriptedAudioInputDevice.h"
#include "patient/PatientStore.h"
#include "patient/RtfWriter.h"
#include "patient/ui/TFormPatient.h"
#include "shell/ProgramState.h"
#include "shell/app/Program.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using namespace tiravel;
namespace fs = std::filesystem;

// One consultation as the tools write it: a bold heading, a red value, the
// five indicators and a few lines typed by the therapist.
void appendConsultation(RtfDocument& record, int index)
{
    RtfCharFormat bold;
    bold.bold = true;
    RtfCharFormat red;
    red.colorIndex = 1;
    record.appendParagraph(" ");
    record.appendParagraph("Calcul des indicateurs qualité de voix :", bold);
    record.appendParagraph("Date du calcul: 12/03/2024 séance " + std::to_string(index));
    for (const char* label : {" 1) Altération attaque: ", " 2) Instabilité hauteur: ",
             " 3) Instabilité amplitude: ", " 4) Rapport signal/bruit: ", " 5) Pauvreté harmonique: "}) {
        RtfParagraph& line = record.paragraphs.emplace_back();
        line.append(label, {});
        line.append(index % 3 == 0 ? "1.62" : "0.74", index % 3 == 0 ? red : RtfCharFormat {});
    }
    record.appendParagraph("Voix soufflée en fin de journée ; exercices de souffle et de résonance, à revoir.");
    record.appendParagraph("La patiente signale une fatigue vocale\tle soir\navec un raclement fréquent.");
}

RtfDocument recordWith(int consultations)
{
    RtfDocument record;
    record.colors = {{0, 0, 0, true}, {255, 0, 0, false}};
    record.appendParagraph("Nom: Dupont");
    record.appendParagraph("Prénom: Élodie");
    record.appendParagraph("Anamnèse:");
    for (int i = 0; i < consultations; ++i)
        appendConsultation(record, i);
    return record;
}

// The RTF text of a record of about that many bytes.
std::string recordOfSize(std::size_t bytes)
{
    constexpr int kSample = 100;
    const std::size_t perConsultation = writeRtf(recordWith(kSample)).size() / kSample;
    return writeRtf(recordWith(static_cast<int>(bytes / perConsultation)));
}

// An installation folder of its own, made current: the bundled data folder
// with a short record.
struct Installation {
    Installation()
    {
        const fs::path data = root / "div_tiravel";
        fs::create_directories(data);
        fs::copy(fs::path(TIRAVEL_SOURCE_DIR) / "div_tiravel", data, fs::copy_options::recursive);
        PatientStore(data).save("court.RTF", writeRtf(recordWith(1)));
        fs::current_path(root);
    }
    ~Installation()
    {
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(root);
    }

    fs::path root = fs::temp_directory_path() / ("tiravel-patient-window-" + std::to_string(::getpid()));
};

// The program in that folder, the patient window shown at its design size.
struct PatientWindow {
    PatientWindow()
        : program(state, presenter, shell, audioInput)
    {
        program.createWindows();
        window().resize(1280, 800);
        window().show();
        window().FormActivate();
        QApplication::processEvents();
    }

    TFormPatient& window() { return program.patient(); }

    // A record of about that many bytes in the data folder, listed.
    void write(const char* fileName, std::size_t bytes)
    {
        PatientStore(installation.root / "div_tiravel").save(fileName, recordOfSize(bytes));
        window().FormActivate();
    }

    // A click in the patient list, then the window drawn once.
    void open(const char* fileName)
    {
        auto* list = window().findChild<QListWidget*>("FileListBox");
        list->setCurrentItem(list->findItems(QString::fromLatin1(fileName), Qt::MatchExactly).first());
        window().FileListClick();
        window().FileListBoxChange();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window().grab());
    }

    Installation installation;
    ProgramState state;
    SilentPresenter presenter;
    SilentShell shell;
    ScriptedAudioInputDevice audioInput;
    Program program;
};

std::unique_ptr<PatientWindow> theWindow;

// Each timed opening starts from a short record, as when the therapist goes
// from one patient to the next.
void openRecord(benchmark::State& bench, const char* fileName, std::size_t bytes)
{
    PatientWindow& patient = *theWindow;
    patient.write(fileName, bytes);
    for (auto _ : bench) {
        bench.PauseTiming();
        patient.open("court.RTF");
        bench.ResumeTiming();
        patient.open(fileName);
    }
    bench.counters["bytes"] = static_cast<double>(fs::file_size(patient.installation.root / "div_tiravel" / fileName));
    bench.counters["lines"] = static_cast<double>(patient.window().documentLines().size());
}

void BM_OpenTypicalRecord(benchmark::State& bench)
{
    openRecord(bench, "typique.RTF", 300 * 1000);
}
BENCHMARK(BM_OpenTypicalRecord)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenRecordOf50Megabytes(benchmark::State& bench)
{
    openRecord(bench, "enorme.RTF", 50 * 1000 * 1000);
}
BENCHMARK(BM_OpenRecordOf50Megabytes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// With the 50 MB record open: a change of page, which reads the whole record
// back into the summary.
void BM_PageChangeWithRecordOf50Megabytes(benchmark::State& bench)
{
    PatientWindow& patient = *theWindow;
    patient.write("enorme.RTF", 50 * 1000 * 1000);
    patient.open("enorme.RTF");
    for (auto _ : bench)
        patient.window().PageControlPatientChange();
}
BENCHMARK(BM_PageChangeWithRecordOf50Megabytes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// With the 50 MB record open: a line appended and the record saved whole
// ("Valider").
void BM_SaveRecordOf50Megabytes(benchmark::State& bench)
{
    PatientWindow& patient = *theWindow;
    patient.write("enorme.RTF", 50 * 1000 * 1000);
    patient.open("enorme.RTF");
    auto* name = patient.window().findChild<QLineEdit*>("EditNew");
    for (auto _ : bench) {
        patient.window().appendPatientLine("Séance suivante : voix plus stable.");
        name->setText("enorme");
        patient.window().sbSaveClick();
    }
}
BENCHMARK(BM_SaveRecordOf50Megabytes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The window with the 50 MB record open, in French and in English, as PNG
// files in a folder, to look at the notice and the record's end.
void renderLongRecord(const fs::path& folder)
{
    PatientWindow& patient = *theWindow;
    patient.write("enorme.RTF", 50 * 1000 * 1000);
    patient.open("enorme.RTF");
    fs::create_directories(folder);
    for (const Language language : {Language::French, Language::English}) {
        patient.state.setLanguage(language);
        patient.window().FormCreate();
        const fs::path file = folder / (language == Language::French ? "patient-50MB-fr.png" : "patient-50MB-en.png");
        patient.window().grab().save(QString::fromStdString(file.string()));
    }
    patient.state.setLanguage(Language::French);
    patient.window().FormCreate();
}

} // namespace

// Arguments: the benchmark's own, then an optional folder that receives the
// pictures of the window with the 50 MB record open.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    theWindow = std::make_unique<PatientWindow>();
    benchmark::RunSpecifiedBenchmarks();
    if (argc > 1)
        renderLongRecord(argv[1]);
    theWindow.reset();
    benchmark::Shutdown();
    return 0;
}
