/*
 * Owns every window of the program and the services they share, builds the windows and opens them.
 * The setters for the sound player, media player and clock must run before createWindows.
 * createWindows packs the services into one WindowContext, constructs each window from it,
 * registers the analysis tools with the live dispatcher and wires up the three-choice question.
 * After that, openTool, showModal and openSoundFile set the tool mode, prepare a window and hand
 * it to the presenter. relabelWindows reruns the setup of most windows.
 */
#include "Program.h"

#include "CommandLauncher.h"
#include "audio/ui/TFormRecord.h"
#include "evaluation/spectrum/LiveIndicators.h"
#include "evaluation/spectrum/SoundFileState.h"
#include "evaluation/spectrum/ui/TFormSpectrumRT.h"
#include "evaluation/ui/TFormProfil.h"
#include "evaluation/ui/TFormReperes.h"
#include "evaluation/ui/TFormTPM.h"
#include "media/ui/TFormMedia.h"
#include "media/ui/TFormSoundBiblio.h"
#include "media/ui/TFormVideoOK.h"
#include "media/ui/TFormVideos.h"
#include "patient/ui/TFormPatient.h"
#include "platform/SoundPlayer.h"
#include "platform/ffmpeg/FfmpegMediaPlayer.h"
#include "shell/ProgramState.h"
#include "shell/ui/TForm3Choice.h"
#include "shell/ui/TFormAbout.h"
#include "shell/ui/TFormError.h"
#include "shell/ui/TFormEvaluation.h"
#include "shell/ui/TFormFFT.h"
#include "shell/ui/TFormReeducation.h"
#include "shell/ui/TFormStart.h"
#include "shell/ui/WindowPresenter.h"
#include "therapy/ui/TFormArticulation.h"
#include "therapy/ui/TFormHauteurTonale.h"
#include "therapy/ui/TFormSouffle.h"
#include "therapy/ui/TFormTimbre.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTabBar>
#include <QThread>

namespace tiravel {

namespace {

// The player of a program without sound output.
class SilentSoundPlayer final : public SoundPlayer {
public:
    // Plays nothing and never reports playing; it serves as the sound player until setSoundPlayer
    // replaces it.
    void playAsync(const std::string& /*wavPath*/) override {}
    void stop() override {}
    bool playing() const override { return false; }
};

} // namespace

// Watches the evaluation screen: however it is left, the amplitude track
// bars of the tools that share its scale go back to their defaults.
class Program::EvaluationScreenExit final : public QObject {
public:
    explicit EvaluationScreenExit(Program& program) : program_(program) {}

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        // Returning false lets the close go on as usual, with the reset added; createWindows
        // installs this filter on the real-time spectrum window.
        if (event->type() == QEvent::Close)
            program_.resetAmplitudeTrackBars();
        return false;
    }

private:
    Program& program_;
};

Program::Program(ProgramState& state, WindowPresenter& presenter, Shell& shell, AudioInputDevice& analysisInput,
    AudioInputDevice& recorderInput)
    : state_(state)
    , presenter_(presenter)
    , shell_(shell)
    , recorderInput_(recorderInput)
    , errors_(presenter)
    , analysis_(state.analysis(), analysisInput)
    , folders_({}, [this] { return state_.language(); }, errors_, shell_)
    , silentPlayer_(std::make_unique<SilentSoundPlayer>())
    , soundPlayer_(silentPlayer_.get())
    , ffmpegPlayer_(std::make_unique<FfmpegMediaPlayer>())
    , mediaPlayer_(ffmpegPlayer_.get())
    , soundFiles_(std::make_unique<SoundFileState>())
    , routes_(*this)
{
    // The analysis reports through the same router as the windows.
    analysis_.setErrorReporter(errors_);
}

Program::Program(ProgramState& state, WindowPresenter& presenter, Shell& shell, AudioInputDevice& audioInput)
    : Program(state, presenter, shell, audioInput, audioInput)
{
}

Program::~Program()
{
    // Stops live recording first. The router then forgets the error window, which is destroyed
    // with the members after this body, so no report can reach it afterwards.
    analysis_.LiveAudioRecorderDeActivate();
    errors_.clearErrorWindow();
}

void Program::setSoundPlayer(SoundPlayer& player)
{
    // The windows' context is built from the current player in createWindows, so a change after
    // that is refused with std::logic_error.
    if (context_)
        throw std::logic_error("the sound player is given after the windows are created");
    soundPlayer_ = &player;
}

void Program::setMediaPlayer(MediaPlayer& player)
{
    if (context_)
        throw std::logic_error("the media player is given after the windows are created");
    mediaPlayer_ = &player;
}

void Program::setClock(const Clock& clock)
{
    if (context_)
        throw std::logic_error("the clock is given after the windows are created");
    clock_ = &clock;
}

void Program::createWindows()
{
    // The context must exist before any create call, since every window is built from it; it takes
    // the players and clock chosen so far, and routes_ fills several of its service slots.
    context_ = std::make_unique<WindowContext>(WindowContext {state_, errors_, folders_, presenter_, shell_,
        *soundPlayer_, *clock_, *soundFiles_, analysis_, *this, routes_, routes_, routes_, routes_, *mediaPlayer_,
        routes_, routes_});
    // The start window is built before the error window, so anything it reports during creation
    // goes to a message box; every window from the recorder on reports to the error window.
    create(start_);
    create(error_);
    errors_.setErrorWindow(*error_);
    // Only the recorder gets an extra argument: the recorder input given to the constructor.
    create(record_, recorderInput_);
    create(fft_);
    create(hauteurTonale_);
    create(articulation_);
    create(spectrumRT_);
    create(about_);
    create(evaluation_);
    create(reeducation_);
    create(souffle_);
    create(media_);
    create(videos_);
    create(soundBiblio_);
    create(patient_);
    create(timbre_);
    create(tpm_);
    create(profil_);
    create(reperes_);
    create(threeChoice_);
    create(videoOK_);
    analysis_.dispatcher().setTool(kModeSpectrumRT, *spectrumRT_);
    analysis_.dispatcher().setTool(kModeHauteurTonale, *hauteurTonale_);
    // The filter is owned by evaluationExit_ and resets the amplitude track bars whenever the
    // spectrum window closes.
    evaluationExit_ = std::make_unique<EvaluationScreenExit>(*this);
    spectrumRT_->installEventFilter(evaluationExit_.get());
    analysis_.dispatcher().setTool(kModeTimbre, *timbre_);
    analysis_.dispatcher().setTool(kModeSouffle, *souffle_);
    analysis_.dispatcher().setTool(kModeArticulation, *articulation_);
    analysis_.dispatcher().setTool(kModeReperes, *reperes_);
    // When reperes_ asks, the three-choice window is reset, shown modally, and its choice is
    // returned.
    reperes_->setChoiceAsker([this] {
        threeChoice_->reset();
        presenter_.showModal(*threeChoice_);
        return threeChoice_->choice();
    });
    analysis_.dispatcher().setTool(kModeTPM, *tpm_);
    analysis_.dispatcher().setTool(kModeProfil, *profil_);
}

void Program::resetAmplitudeTrackBars()
{
    timbre().resetAmplitudeTrackBar();
    articulation().resetAmplitudeTrackBar();
}

void Program::runLauncher(const std::string& argument)
{
    // The launcher's result is dropped, so an unknown argument does nothing.
    CommandLauncher(*this).run(argument);
}

void Program::openSoundFile(const std::string& path)
{
    TFormSpectrumRT& screen = spectrumRT();
    state_.analysis().toolMode = kModeSpectrumRT;
    prepare(screen, Preparation::OptionsAndResize);
    screen.DoLoadFile(path);
    presenter_.showModal(screen);
}

void Program::openSoundFile(const std::string& path, std::int32_t indicatorTab)
{
    TFormSpectrumRT& screen = spectrumRT();
    state_.analysis().toolMode = kModeSpectrumRT;
    prepare(screen, Preparation::OptionsAndResize);
    screen.TabIndicators().setCurrentIndex(indicatorTab);
    // The tab is chosen before the file loads; all indicators are enabled only for kTabIndicators.
    if (indicatorTab == kTabIndicators)
        screen.EnableAllIndicators();
    screen.DoLoadFile(path);
    // sbAllClick and EnableTunings run only after a load with status 0 while selection is enabled.
    if (state_.analysis().loadStatus == 0 && screen.selectionEnabled()) {
        screen.sbAllClick();
        screen.EnableTunings();
    }
    presenter_.showModal(screen);
}

void Program::openTool(WindowId tool, std::uint8_t toolMode, Preparation preparation)
{
    openTool(window(tool), toolMode, preparation);
}

void Program::openTool(TiravelWindow& tool, std::uint8_t toolMode, Preparation preparation)
{
    // The tool mode is set before preparation, so the window is prepared with the new mode already
    // in place.
    state_.analysis().toolMode = toolMode;
    prepare(tool, preparation);
    presenter_.showModal(tool);
}

void Program::showModal(WindowId id, Preparation preparation)
{
    TiravelWindow& shown = window(id);
    prepare(shown, preparation);
    presenter_.showModal(shown);
}

void Program::prepare(TiravelWindow& window, Preparation preparation)
{
    // None does nothing; Options updates the options; OptionsAndResize updates the options, then
    // resizes the window.
    if (preparation != Preparation::None)
        window.UpdateOptions();
    if (preparation == Preparation::OptionsAndResize)
        window.FormResize();
}

// The recorder, error, analysis, three-choice and video-check windows keep
// the language of the start; the classification is not read again.
void Program::relabelWindows()
{
    // The start window's reference texts are updated first. Each listed window then reruns
    // FormCreate, the step that create() runs once after building it.
    start().UpdateReferenceTexts();
    TiravelWindow* const relabelled[] = {&hauteurTonale(), &articulation(), &evaluation(), &reeducation(), &souffle(),
        &media(), &videos(), &about(), &soundBiblio(), &spectrumRT(), &timbre(), &tpm(), &profil(), &patient(),
        &reperes()};
    for (TiravelWindow* window : relabelled)
        window->FormCreate();
}

void Program::terminate()
{
    ending_ = true;
    // Without a running event loop there is nothing to leave, and asking
    // would make the next loop return at once.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

TiravelWindow& Program::window(WindowId id) const
{
    switch (id) {
    case WindowId::Start: return start();
    case WindowId::Error: return error();
    case WindowId::Record: return record();
    case WindowId::FFT: return fft();
    case WindowId::HauteurTonale: return hauteurTonale();
    case WindowId::Articulation: return articulation();
    case WindowId::SpectrumRT: return spectrumRT();
    case WindowId::About: return about();
    case WindowId::Evaluation: return evaluation();
    case WindowId::Reeducation: return reeducation();
    case WindowId::Souffle: return souffle();
    case WindowId::Media: return media();
    case WindowId::Videos: return videos();
    case WindowId::SoundBiblio: return soundBiblio();
    case WindowId::Patient: return patient();
    case WindowId::Timbre: return timbre();
    case WindowId::TPM: return tpm();
    case WindowId::Profil: return profil();
    case WindowId::Reperes: return reperes();
    case WindowId::ThreeChoice: return threeChoice();
    case WindowId::VideoOK: return videoOK();
    }
    // Reached only for a WindowId value outside the named ones.
    throw std::logic_error("no such window");
}

template <typename Window, typename... Extra>
void Program::create(std::unique_ptr<Window>& slot, Extra&... extra)
{
    // The window is built from the shared context plus any extra arguments and listed in windows_
    // in creation order; FormCreate then runs on it.
    slot = std::make_unique<Window>(*context_, extra...);
    windows_.push_back(slot.get());
    slot->FormCreate();
}

} // namespace tiravel
