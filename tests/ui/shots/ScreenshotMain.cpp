// Renders the menus, the start, About, error and patient windows, the
// evaluation screen in expert mode, the four therapy exercises live and the
// database and statistics pages of the media library in
// French, English and Spanish to PNG files, at the design size and at
// 800 x 600, to look at them.
#include "audio/ScriptedAudioInputDevice.h"
#include "audio/SyntheticVoice.h"
#include "audio/WavWriter.h"
#include "evaluation/spectrum/LiveIndicators.h"
#include "evaluation/spectrum/SoundFileState.h"
#include "evaluation/spectrum/ui/SpectrumButtonPanel.h"
#include "evaluation/spectrum/ui/TFormSpectrumRT.h"
#include "evaluation/ui/TFormProfil.h"
#include "evaluation/ui/TFormReperes.h"
#include "evaluation/ui/TFormTPM.h"
#include "audio/SyntheticVoice.h"
#include "audio/WavWriter.h"
#include "media/ui/DatabasePage.h"
#include "media/ui/StatisticsPage.h"
#include "media/ui/TFormMedia.h"
#include "media/ui/TFormSoundBiblio.h"
#include "media/ui/TFormVideos.h"
#include "patient/ui/PatientFileDialogs.h"
#include "patient/ui/TFormPatient.h"
#include "platform/Clock.h"
#include "platform/Shell.h"
#include "shell/app/Program.h"
#include "shell/ProgramState.h"
#include "shell/ui/TForm3Choice.h"
#include "shell/ui/TFormAbout.h"
#include "shell/ui/TFormError.h"
#include "shell/ui/TFormEvaluation.h"
#include "shell/ui/TFormReeducation.h"
#include "shell/ui/TFormStart.h"
#include "shell/ui/WindowPresenter.h"
#include "shell/LiveDispatcher.h"
#include "therapy/ui/TFormArticulation.h"
#include "therapy/ui/TFormHauteurTonale.h"
#include "therapy/ui/TFormSouffle.h"
#include "shell/ui/PaintBox.h"
#include "therapy/ui/TFormTimbre.h"

#include <QApplication>
#include <QListWidget>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QDialog>
#include <QPushButton>
#include <QToolButton>
#include <QLayout>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <utility>

namespace {

class SilentPresenter final : public tiravel::WindowPresenter {
public:
    void showModal(QDialog& /*window*/) override {}
};

// The time of the screenshots, moved by hand.
class ShotClock final : public tiravel::Clock {
public:
    std::int64_t nowMs() const override { return now; }
    std::int64_t now = 0;
};
ShotClock shotClock;

class SilentShell final : public tiravel::Shell {
public:
    bool openDocument(const std::string& /*pathOrUrl*/) override { return true; }
};

void save(QWidget& window, QSize size, const std::filesystem::path& file)
{
    window.resize(size);
    if (window.layout() != nullptr)
        window.layout()->activate();
    if (!window.grab().save(QString::fromStdString(file.string())))
        std::fprintf(stderr, "could not write %s\n", file.c_str());
}

// Answers the report dialog with a fixed file.
class FixedReportFile final : public tiravel::PatientFileDialogs {
public:
    explicit FixedReportFile(std::string file) : file_(std::move(file)) {}
    std::optional<std::string> chooseSoundFile(QWidget&, const QString&) override { return std::nullopt; }
    std::optional<std::string> chooseReportFile(QWidget&, const QString&, const QString&) override { return file_; }

private:
    std::string file_;
};

// The patient window on each of its pages, with a record that a
// consultation would have filled.
void renderPatient(tiravel::Program& program, const std::string& suffix, const std::filesystem::path& folder)
{
    tiravel::TFormPatient& patient = program.patient();
    for (const char* line : {"Prénom: Marie", "Calcul des indicateurs qualité de voix du fichier : \"dupont-a.wav\"",
             "Date du calcul: 10/12/2026", " 1) Altération attaque: 0.62", " 2) Instabilité hauteur: 1.31",
             " 3) Instabilité amplitude: 0.84", " 4) Rapport signal/bruit: 1.72", " 5) Pauvreté harmonique: 0.40",
             ". Rapport S/Z: 1.60"})
        patient.appendPatientLine(line);
    patient.findChild<QSlider*>("TrackConfort")->setValue(2);
    patient.findChild<QSlider*>("TrackQualite")->setValue(4);
    patient.sbPatientClick();
    // The sample voice as the recording before therapy, and the same voice
    // with other indicators as the one after.
    program.spectrumRT().DoLoadFile(TIRAVEL_SAMPLE_VOICE);
    program.spectrumRT().resize(1280, 860);
    program.spectrumRT().sbPatientClick();
    patient.UpdateAAvant("dupont-avant-a.wav");
    tiravel::AnalysisState& analysis = program.state().analysis();
    analysis.attackAlteration *= 0.6;
    analysis.pitchInstability *= 0.5;
    analysis.noiseSignalRatio *= 0.7;
    patient.UpdateAApres("dupont-apres-a.wav");
    auto* tree = patient.findChild<QTreeWidget*>("TreeView");
    tree->expandItem(tree->topLevelItem(0));
    auto* pages = patient.findChild<QTabWidget*>("PageControl");
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        save(patient, QSize(1280, 800), folder / ("patient-" + std::to_string(page + 1) + "-" + suffix + ".png"));
    }
    save(patient, QSize(1024, 700), folder / ("patient-small-" + suffix + ".png"));
    // The summary report of that record, to open in a word processor.
    FixedReportFile report((folder / ("report-" + suffix + ".rtf")).string());
    patient.setFileDialogs(report);
    patient.sbGenerateFileClick();
}

// The sound library on each of its tabs, the altered and pathological voices
// with a comment shown; in French, five of its sounds on the evaluation
// screen, to see that each shows what its comment says.
void renderSoundLibrary(tiravel::Program& program, const std::string& suffix, const std::filesystem::path& folder)
{
    tiravel::TFormSoundBiblio& library = program.soundBiblio();
    library.UpdateOptions();
    library.sbAlter13Click();
    library.sbPatho5Click();
    auto& pages = library.PageControl();
    for (int page = 0; page < 6; ++page) {
        pages.setCurrentIndex(page);
        save(library, QSize(1024, 700), folder / ("sounds-" + std::to_string(page + 1) + "-" + suffix + ".png"));
    }
    save(library, QSize(800, 600), folder / ("sounds-800-" + suffix + ".png"));
    library.sbQuitClick();
    if (suffix != "fr")
        return;
    tiravel::TFormSpectrumRT& spectrum = program.spectrumRT();
    for (const char* file : {"voixbitonale", "hommetracheo", "voix_faible", "parkinson", "sirene_femme",
             "maitrecorbeau_homme", "chirp"}) {
        spectrum.UpdateOptions();
        spectrum.DoLoadFile((program.folders().path("mediatheque") / (std::string(file) + ".WAV")).string());
        save(spectrum, QSize(1280, 860), folder / ("library-sound-" + std::string(file) + ".png"));
    }
}

// Buffers of a synthetic voice whose pitch follows pitchAt(seconds), through the dispatcher.
void speak(tiravel::Program& program, int buffers, double (*pitchAt)(double), const std::vector<double>& harmonics,
    double peak)
{
    static double phase = 0;
    double sum = 0;
    for (double a : harmonics)
        sum += a;
    std::vector<std::int16_t> samples(1103);
    for (int b = 0; b < buffers; ++b) {
        for (std::size_t i = 0; i < samples.size(); ++i) {
            phase += 6.283185307179586 * pitchAt((b * 1103 + i) / 22050.0) / 22050;
            double v = 0;
            for (std::size_t h = 0; h < harmonics.size(); ++h)
                v += harmonics[h] * std::sin((h + 1) * phase);
            samples[i] = static_cast<std::int16_t>(std::lround(peak * v / sum));
        }
        program.analysisEngine().dispatcher().LiveAudioRecorder1Data(samples.data(), 1103 * 2);
    }
}

// The therapy exercises live: a glide over the triangle shape, and a voice
// with a strong third harmonic on both sides of the timbre column.
void renderTherapy(tiravel::Program& program, const std::string& suffix, const std::filesystem::path& folder)
{
    using namespace tiravel;
    TFormHauteurTonale& pitch = program.hauteurTonale();
    pitch.UpdateOptions();
    pitch.resize(1280, 800);
    pitch.layout()->activate();
    pitch.grab(); // settles the layout, so the paint box keeps its size while the voice is drawn
    pitch.ComboShape().setCurrentIndex(static_cast<int>(ReferenceShape::TriangleM));
    pitch.ComboShapeChange();
    pitch.sbStart().setChecked(true);
    pitch.sbStartClick();
    for (int i = 0; i < 60; ++i) {
        shotClock.now += 200;
        pitch.ChronoTimer();
        speak(program, 4, [](double t) { return 230 + 60 * std::sin(t * 1.3); }, {1.0, 0.5, 0.3}, 8000);
    }
    pitch.grab().save(QString::fromStdString((folder / ("pitch-live-" + suffix + ".png")).string()));
    pitch.sbStart().setChecked(false);
    pitch.sbStartClick();

    TFormTimbre& timbre = program.timbre();
    timbre.UpdateOptions();
    timbre.resize(1280, 800);
    timbre.layout()->activate();
    timbre.grab();
    timbre.ComboFreq().setCurrentIndex(3);
    timbre.ComboFreqChange();
    timbre.TimerRepaintTimer();
    for (int side = 0; side < 2; ++side) {
        timbre.RadioSwitch().button(side)->setChecked(true);
        timbre.sbEnergyOn().setChecked(true);
        timbre.sbEnergyOnClick();
        speak(program, 10, [](double) { return 200.0; }, side == 0 ? std::vector<double> {0.4, 0.2, 1.0, 0.1}
                                                             : std::vector<double> {1.0, 0.3, 0.1}, 300);
        timbre.sbEnergyOn().setChecked(false);
        timbre.sbEnergyOnClick();
    }
    timbre.grab().save(QString::fromStdString((folder / ("timbre-live-" + suffix + ".png")).string()));
}

// Buffers of loud white noise through the dispatcher: a long [s].
void blow(tiravel::Program& program, int buffers)
{
    static std::mt19937 random(5);
    std::uniform_int_distribution<int> noise(-40, 40);
    std::vector<std::int16_t> samples(1103);
    for (int b = 0; b < buffers; ++b) {
        for (auto& sample : samples)
            sample = static_cast<std::int16_t>(noise(random));
        program.analysisEngine().dispatcher().LiveAudioRecorder1Data(samples.data(), 1103 * 2);
    }
}

// The breath exercise halfway through an 8-second take on the locomotive,
// and the articulation exercise with the therapist's model over the
// patient's live trace after three rewards.
void renderBreathAndArticulation(tiravel::Program& program, const std::string& suffix,
    const std::filesystem::path& folder)
{
    using namespace tiravel;
    program.state().referenceFiles.videoListMissing = false;
    TFormSouffle& souffle = program.souffle();
    souffle.UpdateOptions();
    souffle.resize(1280, 800);
    souffle.layout()->activate();
    souffle.grab();
    souffle.RadioPhonemes().button(0)->setChecked(true);
    souffle.EditSeconds().setText("8");
    souffle.EditSecondsChange();
    souffle.FormActivate();
    souffle.sbRecordOn().setChecked(true);
    souffle.sbRecordOnClick();
    for (int step = 1; step <= 125; ++step) {
        shotClock.now += souffle.take().intervalMs();
        souffle.ChronoTimer();
        if (step % 2 == 0)
            blow(program, 1);
    }
    souffle.grab().save(QString::fromStdString((folder / ("breath-live-" + suffix + ".png")).string()));
    souffle.sbRecordOn().setChecked(false);
    souffle.sbRecordOnClick();
    souffle.resize(800, 600);
    souffle.FormResize();
    souffle.layout()->activate();
    souffle.TimerRepaintTimer(); // what the repaint timer does after a resize
    souffle.grab().save(QString::fromStdString((folder / ("breath-800-" + suffix + ".png")).string()));

    TFormArticulation& articulation = program.articulation();
    articulation.resize(1280, 800);
    articulation.layout()->activate();
    articulation.grab();
    articulation.FormActivate();
    articulation.sbRecordOn().setChecked(true);
    articulation.sbRecordOnClick();
    speak(program, 3, [](double) { return 180.0; }, {1.0, 0.6, 0.4, 0.2}, 150);
    articulation.RadioSwitch().button(1)->setChecked(true);
    articulation.RadioSwitchClick();
    speak(program, 3, [](double) { return 260.0; }, {1.0, 0.3, 0.1}, 120);
    for (int success = 0; success < 3; ++success) {
        articulation.MemoInfoClick();
        while (articulation.RewardSteps().isActive())
            articulation.RewardTimer();
    }
    articulation.grab().save(QString::fromStdString((folder / ("articulation-live-" + suffix + ".png")).string()));
    articulation.sbRecordOn().setChecked(false);
    articulation.sbRecordOnClick();
    save(articulation, QSize(800, 600), folder / ("articulation-800-" + suffix + ".png"));
}

// The landmark tool live (a read text wandering around 200 Hz, then a siren
// from 150 to 600 Hz) and with the sample voice analysed from its file.
void renderLandmarks(tiravel::Program& program, const std::string& suffix, const std::filesystem::path& folder)
{
    using namespace tiravel;
    TFormReperes& landmarks = program.reperes();
    program.state().analysis().toolMode = kModeReperes;
    landmarks.UpdateOptions();
    landmarks.resize(1280, 800);
    landmarks.layout()->activate();
    landmarks.grab();
    landmarks.FormResize();
    landmarks.TimerRepaintTimer();
    landmarks.sbF0().setChecked(true);
    landmarks.sbF0Click();
    speak(program, 80, [](double t) { return 200 + 25 * std::sin(t * 2.1) + 12 * std::sin(t * 5.3); },
        {1.0, 0.5, 0.3}, 8000);
    landmarks.sbF0().setChecked(false);
    landmarks.sbF0Click();
    landmarks.sbRange().setChecked(true);
    landmarks.sbRangeClick();
    // A siren: a second at 150 Hz, a slow rise of two octaves, a second at 600 Hz.
    speak(program, 200, [](double t) { return 150 * std::pow(4.0, std::clamp((t - 1.0) / 8.0, 0.0, 1.0)); },
        {1.0, 0.5, 0.3}, 8000);
    landmarks.sbRange().setChecked(false);
    landmarks.sbRangeClick();
    landmarks.grab().save(QString::fromStdString((folder / ("landmarks-live-" + suffix + ".png")).string()));

    program.soundFiles().currentSoundPath = TIRAVEL_SAMPLE_VOICE;
    landmarks.sbAllRazClick();
    landmarks.UpdateF0AndHistoFromFile(3);
    landmarks.PageSelect().setCurrentIndex(0);
    landmarks.grab().save(QString::fromStdString((folder / ("landmarks-file-" + suffix + ".png")).string()));
    landmarks.PageSelect().setCurrentIndex(2);
    landmarks.grab().save(QString::fromStdString((folder / ("landmarks-child-" + suffix + ".png")).string()));
    landmarks.close();
    save(landmarks, QSize(800, 600), folder / ("landmarks-800-" + suffix + ".png"));
    save(program.threeChoice(), QSize(520, 260), folder / ("three-choice-" + suffix + ".png"));
}

// The phonation-time tool after three trials of each phoneme with a take
// running, and the phonetogram with a live siren in its first colour and
// the sample voice's file in its second.
void renderEvaluationTools(tiravel::Program& program, const std::string& suffix, const std::filesystem::path& folder)
{
    using namespace tiravel;
    TFormTPM& tpm = program.tpm();
    program.state().analysis().voiceCategory = 0;
    tpm.UpdateOptions();
    tpm.resize(1024, 740);
    tpm.layout()->activate();
    tpm.grab();
    tpm.FormResize();
    const auto trial = [&](int phoneme, int tenths, bool stop) {
        tpm.RadioTpm().button(phoneme)->setChecked(true);
        tpm.sbStartClick();
        for (int i = 0; i < 6 + tenths; ++i) {
            speak(program, 2, [](double) { return 140.0; }, {1.0, 0.5, 0.3}, 6000 + 40 * i);
            shotClock.now += 100;
            tpm.ChronoTimer();
        }
        if (stop)
            tpm.sbStartClick();
    };
    for (int phoneme = 0; phoneme < 3; ++phoneme)
        for (int t = 0; t < 3; ++t)
            trial(phoneme, phoneme == 1 ? 160 + 10 * t : 110 + 5 * t, true);
    trial(0, 95, false);
    tpm.grab().save(QString::fromStdString((folder / ("tpm-live-" + suffix + ".png")).string()));
    tpm.sbStartClick();

    TFormProfil& profil = program.profil();
    program.state().analysis().voiceCategory = 1;
    profil.UpdateOptions();
    profil.resize(1280, 800);
    profil.layout()->activate();
    profil.grab();
    profil.FormResize();
    profil.TimerRepaintTimer();
    profil.sbEnergyOn().setChecked(true);
    profil.sbEnergyOnClick();
    for (int loudness = 0; loudness < 3; ++loudness)
        speak(program, 160, [](double t) { return 300 + 200 * std::sin(t * 0.8); }, {1.0, 0.4, 0.2},
            400.0 * (1 + 2 * loudness));
    profil.sbEnergyOn().setChecked(false);
    profil.sbEnergyOnClick();
    profil.sbFileClick(2);
    if (!profil.analyseFile(TIRAVEL_SAMPLE_VOICE))
        std::fprintf(stderr, "could not analyse %s\n", TIRAVEL_SAMPLE_VOICE);
    save(profil, QSize(1280, 800), folder / ("phonetogram-" + suffix + ".png"));
}

// A synthetic siren: a vowel gliding up from 150 to 600 Hz and back over
// four seconds, its harmonics falling off.
std::vector<std::int16_t> syntheticSiren()
{
    constexpr int kRate = 22050;
    constexpr int kSamples = 4 * kRate;
    std::vector<std::int16_t> samples(kSamples);
    double phase = 0;
    for (int i = 0; i < kSamples; ++i) {
        const double t = static_cast<double>(i) / kSamples;
        const double f0 = 150 * std::pow(4.0, t < 0.5 ? 2 * t : 2 - 2 * t);
        phase += 2 * M_PI * f0 / kRate;
        double sample = 0;
        for (int h = 1; h <= 6; ++h)
            sample += std::sin(h * phase) / h;
        samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(7000 * sample * std::min(1.0, 20 * t));
    }
    return samples;
}

// The indicators tab with the phase portrait of the sample voice, the
// keyboard of a synthetic siren and the vibrato spectrum of a synthetic sung
// vowel (their names announce the kind of sound).
void renderPortraits(tiravel::Program& program, const std::string& suffix, const std::filesystem::path& folder)
{
    tiravel::TFormSpectrumRT& spectrum = program.spectrumRT();
    spectrum.UpdateOptions();
    spectrum.resize(1280, 860);
    const auto show = [&](const std::string& file, const std::string& shot) {
        spectrum.DoLoadFile(file);
        spectrum.TabIndicators().setCurrentIndex(tiravel::kTabIndicators);
        spectrum.sbAllClick();
        save(spectrum, QSize(1280, 860), folder / ("portrait-" + shot + "-" + suffix + ".png"));
    };
    show(TIRAVEL_SAMPLE_VOICE, "voice");
    const std::filesystem::path siren = std::filesystem::current_path() / "siren-synthetique.wav";
    tiravel::writeWav16Mono(siren.string(), syntheticSiren(), 22050);
    show(siren.string(), "siren");
    tiravel::VoiceSpec sung;
    sung.f0Hz = 260;
    sung.seconds = 5;
    sung.vibratoHz = 5.5;
    sung.vibratoDepth = 0.02;
    sung.leadingSilenceSeconds = 0.2;
    const std::filesystem::path singing = std::filesystem::current_path() / "a-chant-synthetique.wav";
    tiravel::writeWav16Mono(singing.string(), tiravel::synthesizeVoice(sung), 22050);
    show(singing.string(), "singing");
    spectrum.TabIndicators().setCurrentIndex(tiravel::kTabSpectrum);
}

// The video library in each category, 3 seconds into a video the build drew;
// the pathology also at 800 x 600. French and English.
void renderVideos(tiravel::Program& program, const std::string& suffix, const std::filesystem::path& folder)
{
    if (suffix == "sp")
        return;
    using namespace tiravel;
    program.state().referenceFiles.videoListMissing = false;
    TFormVideos& videos = program.videos();
    videos.UpdateOptions();
    struct Shot {
        const char* name;
        void (TFormVideos::*click)();
        QComboBox* list;
        int item;
    };
    const Shot shots[] = {{"normal", &TFormVideos::sbVideo1Click, &videos.ComboNormal(), 1},
        {"radioscopy", &TFormVideos::sbVideo2Click, &videos.ComboCine(), 0},
        {"pathology", &TFormVideos::sbVideo3Click, &videos.ComboPatho(), 13}};
    for (const Shot& shot : shots) {
        save(videos, QSize(1024, 768), folder / ("videos-" + std::string(shot.name) + "-" + suffix + ".png"));
        shot.list->setCurrentIndex(shot.item);
        (videos.*shot.click)();
        shotClock.now += 1500;
        videos.TimerFrameTimer();
        save(videos, QSize(1024, 768), folder / ("videos-" + std::string(shot.name) + "-" + suffix + ".png"));
        if (shot.item == 13)
            save(videos, QSize(800, 600), folder / ("videos-800-" + std::string(shot.name) + "-" + suffix + ".png"));
        shotClock.now += 10000;
        videos.TimerWatchdogTimer();
    }
}

// The bottom panel's power, noise/signal (with the subharmonic band),
// waveform and instantaneous-spectrum views of the loaded voice.
void renderTimeViews(tiravel::TFormSpectrumRT& spectrum, const std::string& suffix, const std::filesystem::path& folder)
{
    const std::pair<int, const char*> views[] = {{1, "power"}, {5, "noise"}, {7, "waveform"}, {8, "instant"}};
    spectrum.resize(1280, 860);
    for (const auto& [tab, name] : views) {
        spectrum.TabIndicators().setCurrentIndex(tab);
        save(spectrum, QSize(1280, 860), folder / ("spectrum-" + std::string(name) + "-" + suffix + ".png"));
    }
    spectrum.TabIndicators().setCurrentIndex(0);
}

// The database and statistics pages on their own, over the demonstration
// database the build synthesised: the database with one recording chosen,
// and each tab of the statistics after "Calculer tout".
void renderMediaPages(tiravel::Program& program, const std::string& suffix, const std::filesystem::path& folder)
{
    using namespace tiravel;
    const std::filesystem::path demo = std::filesystem::path(TIRAVEL_DATA_FOLDER) / "database";
    for (const char* sub : {"stats", "database"}) {
        const std::filesystem::path data = program.folders().path(sub);
        std::filesystem::create_directories(data);
        std::filesystem::copy(demo, data,
            std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
    }
    std::string lastPlayed;
    DatabasePage database(program.windowContext(), lastPlayed);
    database.resize(1100, 600);
    database.PageMediathequeChange();
    database.FileListBoxDB().setCurrentRow(0);
    save(database, QSize(1100, 600), folder / ("media-database-" + suffix + ".png"));

    StatisticsPage statistics(program.windowContext(), lastPlayed);
    statistics.resize(1280, 800);
    statistics.PageMediathequeChange();
    statistics.sbComputeAll().setChecked(true);
    statistics.sbComputeAllClick();
    while (statistics.computing())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    for (int tab = 0; tab < statistics.PageStats().count(); ++tab) {
        statistics.PageStats().setCurrentIndex(tab);
        if (tab == 2) { // the score against the amplitude instability, the database's strongest link
            statistics.control<QComboBox>("ComboX").setCurrentIndex(2);
            statistics.control<QComboBox>("ComboY").setCurrentIndex(9);
            statistics.control<QComboBox>("ComboScaleY").setCurrentIndex(4);
        }
        if (tab == 4)
            statistics.control<QButtonGroup>("RadioFormants").button(2)->setChecked(true);
        statistics.grab();
        statistics.redrawView();
        save(statistics, QSize(1280, 800), folder / ("media-statistics-" + std::to_string(tab + 1) + "-" + suffix + ".png"));
    }
    save(statistics, QSize(900, 600), folder / ("media-statistics-900-" + suffix + ".png"));
}

void renderAll(tiravel::Program& program, const std::string& suffix, const std::filesystem::path& folder)
{
    renderMediaPages(program, suffix, folder);
    struct Shot {
        const char* name;
        QWidget* window;
    };
    const Shot shots[] = {{"start", &program.start()}, {"evaluation", &program.evaluation()},
        {"therapy", &program.reeducation()}, {"media", &program.media()}};
    for (const Shot& shot : shots) {
        save(*shot.window, QSize(1024, 768), folder / (std::string(shot.name) + "-" + suffix + ".png"));
        save(*shot.window, QSize(800, 600), folder / (std::string(shot.name) + "-800-" + suffix + ".png"));
    }
    save(program.about(), program.about().size(), folder / ("about-" + suffix + ".png"));
    if (suffix != "sp")
        renderPortraits(program, suffix, folder);
    renderPatient(program, suffix, folder);
    renderTherapy(program, suffix, folder);
    renderBreathAndArticulation(program, suffix, folder);
    renderLandmarks(program, suffix, folder);
    renderEvaluationTools(program, suffix, folder);
    renderVideos(program, suffix, folder);
    renderSoundLibrary(program, suffix, folder);
    // The evaluation screen at the smallest size its captions must fit, with
    // a loaded sound, then with the formant zones and their buttons.
    tiravel::TFormSpectrumRT& spectrum = program.spectrumRT();
    spectrum.UpdateOptions();
    spectrum.DoLoadFile(TIRAVEL_SAMPLE_VOICE);
    save(spectrum, QSize(1024, 768), folder / ("spectrum-1024-" + suffix + ".png"));
    spectrum.buttons().sbFormants->setChecked(true);
    spectrum.sbFormantsClick();
    save(spectrum, QSize(1024, 768), folder / ("spectrum-formants-1024-" + suffix + ".png"));
    spectrum.buttons().sbFormants->setChecked(false);
    spectrum.sbFormantsClick();
    if (suffix != "en")
        renderTimeViews(spectrum, suffix, folder);
    // The evaluation screen with its expert controls.
    program.state().expertMode = true;
    program.spectrumRT().UpdateOptions();
    save(program.spectrumRT(), QSize(1280, 860), folder / ("spectrum-expert-" + suffix + ".png"));
    program.state().expertMode = false;
    program.error().DisplayError("\"div_tiravel/video\" sous-répertoire non trouvé", "Attention - problème d'installation");
    save(program.error(), program.error().size(), folder / ("error-" + suffix + ".png"));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::filesystem::path folder = argc > 1 ? argv[1] : "/tmp/tiravel-shots";
    std::filesystem::create_directories(folder);
    const std::filesystem::path install = std::filesystem::temp_directory_path() / "tiravel-shots-install";
    for (const char* language : {"FR", "EN", "SP"}) {
        std::filesystem::create_directories(install / "div_tiravel" / "reference");
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(TIRAVEL_SOURCE_DIR) / "div_tiravel" / "reference"))
            std::filesystem::copy_file(entry.path(), install / "div_tiravel" / "reference" / entry.path().filename(),
                std::filesystem::copy_options::overwrite_existing);
        // The animations the build drew.
        std::filesystem::copy(std::filesystem::path(TIRAVEL_DATA_FOLDER) / "video", install / "div_tiravel" / "video",
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        // The reference sounds the build synthesised.
        std::filesystem::copy(std::filesystem::path(TIRAVEL_DATA_FOLDER) / "mediatheque",
            install / "div_tiravel" / "mediatheque",
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        std::ofstream(install / "div_tiravel" / "tiravel4.ini") << "\nhttp://www.tiravel.example/\n1.0\n" << language << "\n";
        std::filesystem::current_path(install);
        tiravel::ProgramState state;
        SilentPresenter presenter;
        SilentShell shell;
        tiravel::ScriptedAudioInputDevice audioInput;
        tiravel::Program program(state, presenter, shell, audioInput);
        program.setClock(shotClock);
        program.createWindows();
        const std::string code(language);
        renderAll(program, code == "FR" ? "fr" : code == "EN" ? "en" : "sp", folder);
    }
    std::filesystem::current_path(folder);
    std::filesystem::remove_all(install);
    std::printf("screenshots in %s\n", folder.c_str());
    return 0;
}
