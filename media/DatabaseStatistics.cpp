/*
 * Analyses a list of sound files on worker threads and hands the results back in list order. Each
 * worker owns an AnalysisState, claims indexes from the atomic next_, runs analyseRecording, and
 * stores the result in results_ under mutex_ together with any load failure. The window's thread
 * polls takeFinished, which moves results out from index taken_ onward while they are present, so
 * one slow early file holds back the later ones. start always calls stop before it replaces paths_
 * and results_, which the workers read.
 */
#include "DatabaseStatistics.h"

#include "analysis/AnalysisState.h"
#include "evaluation/VocalLandmarks.h"
#include "evaluation/spectrum/HeadlessAnalysis.h"

#include <algorithm>
#include <filesystem>

namespace tiravel {

namespace {

// The landmark tool's prosody of a loaded file: its frames' F0 above
// f0MinHz counted in the speech histogram.
double prosodyOfFrames(const AnalysisState& state)
{
    VocalLandmarks landmarks;
    double average = kClearedAverageF0;
    landmarks.clearF0(average);
    LandmarkInput input;
    input.option = 1;
    input.f0MinHz = state.f0MinHz;
    // Frames run from 1 to energyFrameCount, clamped so that k stays below kEnergyRows; a negative
    // count gives no frames.
    const std::int32_t frames = std::clamp<std::int32_t>(state.energyFrameCount, 0, kEnergyRows - 1);
    for (std::int32_t f = 1; f <= frames; ++f) {
        const auto k = static_cast<std::size_t>(f);
        landmarks.addValue(state.frameF0[k], state.frameEnergy[k], input, average);
    }
    return landmarks.computeProsody();
}

// Keeps the first message of a worker's file for the failure list.
class FirstMessage final : public ErrorReporter {
public:
    // Only the first text of a file reaches the failure list, and later messages are dropped.
    void DisplayError(const std::string& text1, const std::string&) override { keep(text1); }
    void ShowMessage(const std::string& text, const std::string&) override { keep(text); }
    std::string message;

private:
    void keep(const std::string& text)
    {
        if (message.empty())
            message = text;
    }
};

} // namespace

RecordingAnalysis analyseRecording(AnalysisState& state, const std::string& path, ErrorReporter& errors)
{
    const FileAnalysis file = analyseSoundFile(state, path, false, errors);
    RecordingAnalysis result;
    RecordingStatistics& s = result.statistics;
    s.fileName = std::filesystem::path(path).filename().string();
    s.loaded = file.loaded;
    // An unread file returns with only its name and loaded set to false; work turns that into a
    // failure entry.
    if (!file.loaded)
        return result;
    s.meanF0 = file.selectionMeanF0;
    s.whole = file.indicators;
    s.oneSecond = file.oneSecond;
    // Must follow analyseSoundFile, because prosodyOfFrames reads the frames that call left in
    // state.
    s.prosody = prosodyOfFrames(state);
    result.longTerm = longTermCurve(state);
    return result;
}

FolderStatistics::FolderStatistics(int jobs)
    : jobs_(std::max(1, jobs))
{
}

FolderStatistics::~FolderStatistics()
{
    stop();
}

int FolderStatistics::defaultJobs()
{
    // hardware_concurrency may return 0 when it cannot tell, and the max keeps at least one job.
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void FolderStatistics::start(std::vector<std::string> paths)
{
    // Stops first, because the old workers still read paths_ and write results_, which are
    // replaced below.
    stop();
    paths_ = std::move(paths);
    results_.clear();
    results_.resize(paths_.size());
    failures_.clear();
    workerFailures_.clear();
    next_ = 0;
    taken_ = 0;
    cancelled_ = false;
    stopped_ = false;
    // No more threads than files. With no path, no worker starts and running() is false at once,
    // since taken_ and total() are both 0.
    const int workers = std::min<int>(jobs_, static_cast<int>(paths_.size()));
    for (int j = 0; j < workers; ++j)
        workers_.emplace_back([this] { work(); });
}

void FolderStatistics::stop()
{
    // Workers test cancelled_ only before claiming an index, so join waits for the files already
    // in progress.
    cancelled_ = true;
    for (std::thread& worker : workers_)
        worker.join();
    workers_.clear();
    // Marks a run that ended early, so running() turns false even though some files were never
    // taken.
    if (taken_ < total())
        stopped_ = true;
}

void FolderStatistics::work()
{
    auto state = std::make_unique<AnalysisState>();
    // next_++ is atomic, so no two workers get the same index; indexes past the end just end the
    // loop.
    for (std::size_t i = next_++; i < paths_.size() && !cancelled_; i = next_++) {
        FirstMessage errors;
        auto result = std::make_unique<RecordingAnalysis>(analyseRecording(*state, paths_[i], errors));
        // The lock is held only to publish the result; the analysis above runs unlocked.
        std::lock_guard lock(mutex_);
        if (!result->statistics.loaded)
            workerFailures_.push_back(result->statistics.fileName + ": " + errors.message);
        results_[i] = std::move(result);
    }
}

int FolderStatistics::takeFinished(const std::function<void(int, const RecordingAnalysis&)>& onResult)
{
    int count = 0;
    for (;;) {
        std::unique_ptr<RecordingAnalysis> result;
        {
            std::lock_guard lock(mutex_);
            // Failures move to failures_ on every call, even when no result is ready yet.
            failures_.insert(failures_.end(), workerFailures_.begin(), workerFailures_.end());
            workerFailures_.clear();
            // Stops at the first missing result, so results come out strictly in index order.
            if (taken_ >= total() || !results_[static_cast<std::size_t>(taken_)])
                break;
            result = std::move(results_[static_cast<std::size_t>(taken_)]);
        }
        // The callback runs outside the lock, so workers keep storing results while it runs.
        onResult(taken_++, *result);
        ++count;
    }
    // Once every result is taken, no worker has work left, so they are joined here.
    if (taken_ >= total()) {
        for (std::thread& worker : workers_)
            worker.join();
        workers_.clear();
    }
    return count;
}

} // namespace tiravel
