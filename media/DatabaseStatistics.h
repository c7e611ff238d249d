#pragma once

#include "media/LongTermSpectra.h"
#include "media/StatisticsTable.h"
#include "platform/ErrorReporter.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tiravel {

struct AnalysisState;

// What the statistics take from one recording: its row's values and its
// long-term spectrum.
struct RecordingAnalysis {
    RecordingStatistics statistics;
    LongTermSpectra::Curve longTerm;
};

// Analyses one recording through the evaluation screen's path (the
// headless analysis of a loaded sound, from a start-up state), then takes
// the prosody of its frames' F0 as the landmark tool counts it and its
// long-term spectrum. state is reset first and holds the file's analysis
// afterwards.
RecordingAnalysis analyseRecording(AnalysisState& state, const std::string& path, ErrorReporter& errors);

// The analysis of every recording of a folder on worker threads, each with
// an analysis state of its own started afresh for every file. The caller
// (the window's thread) polls takeFinished, which hands over the results in
// folder order, so rows fill from the top while the window stays
// responsive. Stopping or destroying it waits for the files in progress.
class FolderStatistics {
public:
    explicit FolderStatistics(int jobs = defaultJobs());
    ~FolderStatistics();
    FolderStatistics(const FolderStatistics&) = delete;
    FolderStatistics& operator=(const FolderStatistics&) = delete;

    // Starts on the files (full paths), after stopping a previous run.
    void start(std::vector<std::string> paths);
    // Asks the workers to take no further file and waits for them.
    void stop();

    // Calls onResult(index, analysis) for each file finished since the last
    // call whose predecessors are all finished; returns how many.
    int takeFinished(const std::function<void(int index, const RecordingAnalysis&)>& onResult);

    int total() const { return static_cast<int>(paths_.size()); }
    int taken() const { return taken_; }
    // True until every file has been taken (or the run was stopped).
    bool running() const { return !stopped_ && taken_ < total(); }
    // The files that could not be read, with the error's message.
    const std::vector<std::string>& failures() const { return failures_; }

    // Both cores of the machine (at least 1).
    static int defaultJobs();

private:
    void work();

    int jobs_;
    std::vector<std::string> paths_;
    std::vector<std::unique_ptr<RecordingAnalysis>> results_;
    std::vector<std::thread> workers_;
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> cancelled_{false};
    std::mutex mutex_; // guards results_ and workerFailures_
    std::vector<std::string> workerFailures_;
    std::vector<std::string> failures_;
    int taken_ = 0;
    bool stopped_ = true;
};

} // namespace tiravel
