#pragma once

#include "LiveDispatcher.h"
#include "analysis/AnalysisEngine.h"
#include "audio/AudioInputDevice.h"
#include "audio/LiveAudioRecorder.h"
#include "core/LanguageTexts.h"
#include "platform/ErrorReporter.h"

#include <cstdint>

namespace tiravel {

// The analysis window's engine side: the one live recorder of the program
// (16-bit mono 22050 Hz, 50 ms buffers) feeding every captured buffer to the
// live dispatcher. Capture errors are shown through the error reporter, so
// none escapes from a notification into the event loop.
class AnalysisWindow {
public:
    AnalysisWindow(AnalysisState& state, AudioInputDevice& device);
    ~AnalysisWindow();
    AnalysisWindow(const AnalysisWindow&) = delete;
    AnalysisWindow& operator=(const AnalysisWindow&) = delete;

    // The window table, the 22050 Hz bin limits, f0SmoothCount 25.
    void FormCreate() { engine_.FormCreate(); }

    // Start and stop live input for the active tool.
    void LiveAudioRecorderActivate() { LiveAudioRecorder1.setActive(true); }
    void LiveAudioRecorderDeActivate() { LiveAudioRecorder1.setActive(false); }

    // OnData of LiveAudioRecorder1: the buffer goes to the dispatcher and
    // stays the recorder's.
    void LiveAudioRecorder1Data(TWaveAudioIO* Sender, const void* Buffer, std::uint32_t BufferSize, bool& FreeIt);

    // Where capture errors are shown; standard error until one is set.
    void setErrorReporter(ErrorReporter& reporter) { errors_ = &reporter; }
    // The language of the capture error texts (the language of the start).
    void setLanguage(Language language) { language_ = language; }

    AnalysisEngine& engine() { return engine_; }
    LiveDispatcher& dispatcher() { return dispatcher_; }

private:
    void LiveAudioRecorder1Error(TWaveAudioIO* Sender);

    AnalysisEngine engine_;
    LiveDispatcher dispatcher_;
    StderrErrorReporter stderrErrors_;
    ErrorReporter* errors_ = &stderrErrors_;
    Language language_ = Language::French;

public:
    // Declared last: it is closed first, while the dispatcher still exists.
    TLiveAudioRecorder LiveAudioRecorder1;
};

} // namespace tiravel
