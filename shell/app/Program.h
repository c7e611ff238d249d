#pragma once

#include "ErrorRouter.h"
#include "WindowRoutes.h"
#include "platform/Clock.h"
#include "shell/AnalysisWindow.h"
#include "shell/DataFolders.h"
#include "shell/ui/Navigator.h"
#include "shell/ui/WindowContext.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tiravel {

class AudioInputDevice;
class MediaPlayer;
class Shell;
class SoundPlayer;
struct SoundFileState;
class TiravelWindow;
class WindowPresenter;
struct ProgramState;

class TFormStart;
class TFormError;
class TFormRecord;
class TFormFFT;
class TFormHauteurTonale;
class TFormArticulation;
class TFormSpectrumRT;
class TFormAbout;
class TFormEvaluation;
class TFormReeducation;
class TFormSouffle;
class TFormMedia;
class TFormVideos;
class TFormSoundBiblio;
class TFormPatient;
class TFormTimbre;
class TFormTPM;
class TFormProfil;
class TFormReperes;
class TForm3Choice;
class TFormVideoOK;

// The running program, its composition root: the shared state, the platform
// services and the 21 windows, created once in a fixed order and kept until
// the end. It is the only code that knows every window; the windows get a
// WindowContext and reach each other through the interfaces it wires.
class Program final : public Navigator {
public:
    using Preparation = tiravel::Preparation;

    // The analysis window and the recorder capture from their own devices;
    // with one device for both, only one of them may capture at a time.
    Program(ProgramState& state, WindowPresenter& presenter, Shell& shell, AudioInputDevice& analysisInput,
        AudioInputDevice& recorderInput);
    Program(ProgramState& state, WindowPresenter& presenter, Shell& shell, AudioInputDevice& audioInput);
    ~Program() override;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Creates the windows in order, each running its FormCreate before the
    // next one is created; the first, the start window, reads the settings.
    void createWindows();
    // Leaving the evaluation screen resets the amplitude track bars of the
    // tools that share its colour and amplitude scales.
    void resetAmplitudeTrackBars();
    // Opens the tool that the command-line argument names, if any.
    void runLauncher(const std::string& argument);
    // Opens a WAV file given on the command line (the desktop's "Open with"):
    // the real-time spectrum screen is prepared as its keyword "sp" does,
    // loads and analyses the file, then is shown modally.
    void openSoundFile(const std::string& path);

    // --- Navigator ------------------------------------------------------------------
    void openTool(WindowId tool, std::uint8_t toolMode, Preparation preparation) override;
    void showModal(WindowId window, Preparation preparation = Preparation::None) override;
    void openSoundFile(const std::string& path, std::int32_t indicatorTab) override;
    void relabelWindows() override;
    // Ends the program: the main event loop returns.
    void terminate() override;
    bool ending() const { return ending_; }

    // Sets toolMode, prepares the tool and shows it modally.
    void openTool(TiravelWindow& tool, std::uint8_t toolMode, Preparation preparation);
    TiravelWindow& window(WindowId id) const;

    ProgramState& state() const { return state_; }
    WindowPresenter& presenter() const { return presenter_; }
    Shell& shell() const { return shell_; }
    ErrorReporter& errors() { return errors_; }
    // The analysis window's engine: the live recorder and the analysis.
    AnalysisWindow& analysisEngine() { return analysis_; }
    // Where the windows play their sounds; silent unless the program entry
    // (or a test) gives the system's player before the windows are created.
    SoundPlayer& soundPlayer() const { return *soundPlayer_; }
    void setSoundPlayer(SoundPlayer& player);
    // Where the windows open their animations and videos: FFmpeg's unless
    // a test gives its own before the windows are created.
    MediaPlayer& mediaPlayer() const { return *mediaPlayer_; }
    void setMediaPlayer(MediaPlayer& player);
    // Where the windows read the time: the system's steady clock unless a
    // test gives its own before the windows are created.
    void setClock(const Clock& clock);
    // The loaded sound file and the buffers of its signal operations.
    SoundFileState& soundFiles() const { return *soundFiles_; }
    // The data folders; the start window sets the installation folder.
    DataFolders& folders() { return folders_; }
    // What every window was given; for pages built on their own (the
    // window tests, the screenshots). Valid once the windows are created.
    const WindowContext& windowContext() const { return *context_; }

    // The windows in creation order.
    const std::vector<TiravelWindow*>& windows() const { return windows_; }

    TFormStart& start() const { return existing(start_); }
    TFormError& error() const { return existing(error_); }
    TFormRecord& record() const { return existing(record_); }
    TFormFFT& fft() const { return existing(fft_); }
    TFormHauteurTonale& hauteurTonale() const { return existing(hauteurTonale_); }
    TFormArticulation& articulation() const { return existing(articulation_); }
    TFormSpectrumRT& spectrumRT() const { return existing(spectrumRT_); }
    TFormAbout& about() const { return existing(about_); }
    TFormEvaluation& evaluation() const { return existing(evaluation_); }
    TFormReeducation& reeducation() const { return existing(reeducation_); }
    TFormSouffle& souffle() const { return existing(souffle_); }
    TFormMedia& media() const { return existing(media_); }
    TFormVideos& videos() const { return existing(videos_); }
    TFormSoundBiblio& soundBiblio() const { return existing(soundBiblio_); }
    TFormPatient& patient() const { return existing(patient_); }
    TFormTimbre& timbre() const { return existing(timbre_); }
    TFormTPM& tpm() const { return existing(tpm_); }
    TFormProfil& profil() const { return existing(profil_); }
    TFormReperes& reperes() const { return existing(reperes_); }
    TForm3Choice& threeChoice() const { return existing(threeChoice_); }
    TFormVideoOK& videoOK() const { return existing(videoOK_); }

private:
    template <typename Window, typename... Extra>
    void create(std::unique_ptr<Window>& slot, Extra&... extra);
    template <typename Window>
    static Window& existing(const std::unique_ptr<Window>& slot)
    {
        if (!slot)
            throw std::logic_error("a window is used before it is created");
        return *slot;
    }
    void prepare(TiravelWindow& window, Preparation preparation);

    ProgramState& state_;
    WindowPresenter& presenter_;
    Shell& shell_;
    AudioInputDevice& recorderInput_;
    ErrorRouter errors_;
    AnalysisWindow analysis_;
    DataFolders folders_;
    std::unique_ptr<SoundPlayer> silentPlayer_;
    SoundPlayer* soundPlayer_;
    std::unique_ptr<MediaPlayer> ffmpegPlayer_;
    MediaPlayer* mediaPlayer_;
    SteadyClock steadyClock_;
    const Clock* clock_ = &steadyClock_;
    std::unique_ptr<SoundFileState> soundFiles_;
    WindowRoutes routes_;
    std::unique_ptr<WindowContext> context_;
    class EvaluationScreenExit;
    std::unique_ptr<EvaluationScreenExit> evaluationExit_;
    bool ending_ = false;
    std::vector<TiravelWindow*> windows_;

    std::unique_ptr<TFormStart> start_;
    std::unique_ptr<TFormError> error_;
    std::unique_ptr<TFormRecord> record_;
    std::unique_ptr<TFormFFT> fft_;
    std::unique_ptr<TFormHauteurTonale> hauteurTonale_;
    std::unique_ptr<TFormArticulation> articulation_;
    std::unique_ptr<TFormSpectrumRT> spectrumRT_;
    std::unique_ptr<TFormAbout> about_;
    std::unique_ptr<TFormEvaluation> evaluation_;
    std::unique_ptr<TFormReeducation> reeducation_;
    std::unique_ptr<TFormSouffle> souffle_;
    std::unique_ptr<TFormMedia> media_;
    std::unique_ptr<TFormVideos> videos_;
    std::unique_ptr<TFormSoundBiblio> soundBiblio_;
    std::unique_ptr<TFormPatient> patient_;
    std::unique_ptr<TFormTimbre> timbre_;
    std::unique_ptr<TFormTPM> tpm_;
    std::unique_ptr<TFormProfil> profil_;
    std::unique_ptr<TFormReperes> reperes_;
    std::unique_ptr<TForm3Choice> threeChoice_;
    std::unique_ptr<TFormVideoOK> videoOK_;
};

} // namespace tiravel
