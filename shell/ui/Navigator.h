#pragma once

#include <cstdint>
#include <string>

namespace tiravel {

// The program's windows, in their creation order.
enum class WindowId {
    Start,
    Error,
    Record,
    FFT,
    HauteurTonale,
    Articulation,
    SpectrumRT,
    About,
    Evaluation,
    Reeducation,
    Souffle,
    Media,
    Videos,
    SoundBiblio,
    Patient,
    Timbre,
    TPM,
    Profil,
    Reperes,
    ThreeChoice,
    VideoOK,
};

// What a window is prepared with before it is shown: nothing, its
// UpdateOptions, or UpdateOptions and then its resize handler.
enum class Preparation { None, Options, OptionsAndResize };

// How a window opens another one: the menus open the tools, a tool shows
// the patient window or a dialog. Wired by the composition root, so that no
// window needs to know another window's class.
class Navigator {
public:
    virtual ~Navigator() = default;

    // Sets toolMode, prepares the tool and shows it modally.
    virtual void openTool(WindowId tool, std::uint8_t toolMode, Preparation preparation) = 0;
    // Prepares a window and shows it modally, toolMode unchanged.
    virtual void showModal(WindowId window, Preparation preparation = Preparation::None) = 0;
    // Opens the real-time spectrum screen on a sound file chosen elsewhere:
    // the screen prepared in toolMode 1 with its indicator panel on tab
    // indicatorTab (every indicator enabled on the indicators tab), the file
    // read and analysed, the whole sound selected and its tunings enabled;
    // then the screen is shown modally.
    virtual void openSoundFile(const std::string& path, std::int32_t indicatorTab) = 0;
    // After a language switch: the shared texts and the texts of every
    // window that follows the language.
    virtual void relabelWindows() = 0;
    // Ends the program: the main event loop returns.
    virtual void terminate() = 0;
};

} // namespace tiravel
