#pragma once

namespace tiravel {

class AnalysisWindow;
class BeforeAfterRecordings;
class Clock;
class DataFolders;
class ErrorReporter;
class EvaluationScreen;
class LandmarkTool;
class MediaPlayer;
class Navigator;
class PatientDocument;
class PhonationAverages;
class Shell;
class SoundPlayer;
class SoundRecorder;
class WindowPresenter;
struct ProgramState;
struct SoundFileState;

// What a window may use besides its own controls, created once by the
// composition root. The window-to-window interfaces (navigator, patient
// document, before/after page, evaluation screen, recorder) lead to the
// other windows without naming their classes; they may be used from
// FormCreate on, once every window exists.
struct WindowContext {
    ProgramState& state;
    ErrorReporter& errors;
    DataFolders& folders;
    WindowPresenter& presenter;
    Shell& shell;
    SoundPlayer& soundPlayer;
    // What the chronometers and timed displays read the time from.
    const Clock& clock;
    // The loaded sound file and the buffers of its signal operations.
    SoundFileState& soundFiles;
    // The analysis window's engine: the live recorder and the analysis.
    AnalysisWindow& analysis;
    Navigator& navigator;
    PatientDocument& patientDocument;
    BeforeAfterRecordings& beforeAfter;
    EvaluationScreen& evaluationScreen;
    SoundRecorder& recorder;
    // Opens and steps the animations and videos of the video folder.
    MediaPlayer& mediaPlayer;
    // The landmark tool's histograms, rebuilt from a sound the evaluation
    // screen loads.
    LandmarkTool& landmarks;
    // The phonation-time tool's averages, cleared with the patient's results.
    PhonationAverages& phonationAverages;
};

} // namespace tiravel
