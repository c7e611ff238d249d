// tiravel4-analyze: analyses WAV files as the evaluation screen does and
// prints one JSON line (or one CSV row) per file, optionally with the
// standard voice measures, on one or more threads.
#include "evaluation/spectrum/HeadlessAnalysis.h"
#include "shell/ProgramVersion.h"
#include "shell/AnalyzerInputs.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Printed to stdout after --help (exit 0) and to stderr after a bad or missing argument (exit 2).
constexpr const char* kUsage =
    "usage: tiravel4-analyze [--frames] [--measures] [--csv] [--jobs N] [--recursive] FILE|FOLDER...\n"
    "Analyses each WAV file from a fresh start-up state, as the evaluation screen does on loading,\n"
    "and prints one JSON object per file on one line, in the order of the arguments. A folder\n"
    "stands for its .wav files, sorted by name; an error in one file never stops the others.\n"
    "\n"
    "Options:\n"
    "  --frames     also print the per-frame results [f0, energy, harmonicPoverty, noiseRatio, subharmonic]\n"
    "  --measures   add \"measures\": the standard voice measures of the whole sound (see below)\n"
    "  --csv        print one header line and one CSV row per file instead (keys flattened with dots,\n"
    "               e.g. indicators.pitchInstability; decimal point; empty cell = no value; no frames)\n"
    "  --jobs N     analyse N files at a time (default 1); each file still starts from a fresh state;\n"
    "               with one job, each file's measures use two threads\n"
    "  --recursive  a folder also stands for the .wav files of its sub-folders\n"
    "  --version    print the version and exit\n"
    "\n"
    "Keys (numbers with 17 significant digits; null = no value):\n"
    "  file               the argument or the file found in a folder\n"
    "  loadStatus         0 ok, -1 name, -2 missing, -3 too short, -4 rate, -5 block align, -6 no format section\n"
    "  soundLength        samples read (22050 Hz)\n"
    "  energyFrameCount   analysis frames of the sound (at most 1000)\n"
    "  f0SmoothCount      past F0 values averaged by the pitch instability\n"
    "  levelJumpOffset    frames between the levels compared by the amplitude instability\n"
    "  markerFrames       frames of the attack, the attack + 0.3 s and the attack + 1.3 s\n"
    "  attackFound        whether an attack was detected\n"
    "  selectionMeanF0    Hz, mean F0 of the frames (the evaluation screen's F0)\n"
    "  soundMeanDb        dB, mean level of the sound\n"
    "  f0SpikeCount       F0 spikes corrected\n"
    "  indicators         the five voice indicators over the whole sound (below 1 normal, above 1\n"
    "                     pathological): attackAlteration, pitchInstability, amplitudeInstability,\n"
    "                     noiseSignalRatio, harmonicPoverty\n"
    "  oneSecond          the last four indicators between the 2nd and 3rd markers\n"
    "  measures           with --measures; over the whole sound; null when not measurable:\n"
    "    meanF0           Hz, mean F0 of the voiced frames, cross-correlation pitch 75-600 Hz with path finding\n"
    "    jitterLocal      %, mean |difference of consecutive periods| / mean period, on glottal pulses\n"
    "                     found by waveform matching; periods 0.1-20 ms, period factor 1.3\n"
    "    shimmerLocal     %, mean |difference of consecutive pulse amplitudes| / mean amplitude, same\n"
    "                     pulses, amplitude factor 1.6\n"
    "    shimmerLocalDb   dB, mean |20 log10 of the ratio of consecutive pulse amplitudes|\n"
    "    hnr              dB, harmonics-to-noise ratio from the normalised autocorrelation, 10 ms step,\n"
    "                     75 Hz floor, mean over the frames above a tenth of the peak\n"
    "    cpps             dB, smoothed cepstral peak prominence (60-330 Hz peak above a robust straight\n"
    "                     trend line; 2 ms frames smoothed over 10 ms and 1 ms of quefrency)\n"
    "The measures follow the definitions of Praat's standard settings; docs/validity.md shows their\n"
    "agreement with Praat and what each measure and indicator separates.\n"
    "\n"
    "Exit code: 0 when every file loaded, 1 when one did not, 2 for bad arguments.\n";

// The parsed command line; arguments holds the files and folders in the order given, expanded
// later.
struct Options {
    bool withFrames = false;
    bool withMeasures = false;
    bool csv = false;
    bool recursive = false;
    // Between 1 and 256 once parse accepts it.
    int jobs = 1;
    std::vector<std::string> arguments;
};

// Parses the command line; nullopt after printing the reason (exit 2), or
// after the help or the version (exit 0, `help` or `version` set).
std::optional<Options> parse(int argc, char** argv, bool& help, bool& version)
{
    Options options;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // A lone "-" is not an option and is kept as an argument, as is everything after "--".
        const bool option = !optionsEnded && arg[0] == '-' && arg[1] != '\0';
        if (!option) {
            options.arguments.emplace_back(arg);
        } else if (std::strcmp(arg, "--") == 0) {
            optionsEnded = true;
        } else if (std::strcmp(arg, "--frames") == 0) {
            options.withFrames = true;
        } else if (std::strcmp(arg, "--measures") == 0) {
            options.withMeasures = true;
        } else if (std::strcmp(arg, "--csv") == 0) {
            options.csv = true;
        } else if (std::strcmp(arg, "--recursive") == 0) {
            options.recursive = true;
        } else if (std::strcmp(arg, "--jobs") == 0 || std::strncmp(arg, "--jobs=", 7) == 0) {
            // "--jobs=N" carries its value after the '=' (arg[6] is '\0' for plain "--jobs").
            // Otherwise the next argument is consumed, or "" when there is none, which fails
            // below.
            const char* value = arg[6] == '=' ? arg + 7 : (i + 1 < argc ? argv[++i] : "");
            char* end = nullptr;
            const long jobs = std::strtol(value, &end, 10);
            // strtol must consume the whole value: "4" passes, while "4x", "" and "0" fail, as
            // does anything above 256.
            if (*value == '\0' || *end != '\0' || jobs < 1 || jobs > 256) {
                std::fprintf(stderr, "tiravel4-analyze: --jobs needs a number from 1 to 256\n%s", kUsage);
                return std::nullopt;
            }
            options.jobs = static_cast<int>(jobs);
        } else if (std::strcmp(arg, "--version") == 0) {
            // Returns at once, so arguments after --version or --help are not checked.
            version = true;
            return std::nullopt;
        } else if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            help = true;
            return std::nullopt;
        } else {
            std::fprintf(stderr, "tiravel4-analyze: unknown option %s\n%s", arg, kUsage);
            return std::nullopt;
        }
    }
    // CSV output carries no frames, so asking for both is an argument error.
    if (options.csv && options.withFrames) {
        std::fprintf(stderr, "tiravel4-analyze: --frames cannot go into --csv\n%s", kUsage);
        return std::nullopt;
    }
    // With no files or folders, the usage goes to stderr and the exit code is 2.
    if (options.arguments.empty()) {
        std::fputs(kUsage, stderr);
        return std::nullopt;
    }
    return options;
}

// One worker's own state: a fresh analysis state per file, reused buffers.
// A lone worker measures on two threads; several already fill the cores.
struct Worker {
    // jobs is the number of workers running: with 1 the measurer uses two threads, with more each
    // measurer stays on one.
    explicit Worker(int jobs)
        : measurer(jobs > 1 ? tiravel::VoiceMeasurer::Threads::One : tiravel::VoiceMeasurer::Threads::Two)
    {
    }
    std::unique_ptr<tiravel::AnalysisState> state = std::make_unique<tiravel::AnalysisState>();
    tiravel::VoiceMeasurer measurer;
    tiravel::StderrErrorReporter errors;
};

// One file's output. ready tells the printing thread that a worker has stored the line, since an
// unfilled slot also has empty text.
struct Line {
    std::string text;
    bool loaded = false;
    bool ready = false;
};

Line analyse(Worker& worker, const std::string& file, const Options& options)
{
    // Nothing here reads the frame table.
    const tiravel::FileAnalysis analysis = tiravel::analyseSoundFile(*worker.state, file, options.withFrames,
        worker.errors, options.withMeasures ? &worker.measurer : nullptr, tiravel::FrameTable::Skipped);
    // Each worker passes its own state, measurer and reporter, so threads share only the options
    // and the file list; measures are asked for only with --measures.
    Line line;
    line.text = options.csv ? tiravel::toCsvRow(analysis, options.withMeasures)
                            : tiravel::toJson(analysis, options.withFrames);
    // Each line ends here, so the printer writes the text as it is.
    line.text += '\n';
    line.loaded = analysis.loaded;
    line.ready = true;
    return line;
}

void print(const std::string& text)
{
    // fwrite copies the bytes as they are, so a '%' in the text is never read as a format.
    std::fwrite(text.data(), 1, text.size(), stdout);
}

} // namespace

int main(int argc, char** argv)
{
    bool help = false;
    bool version = false;
    const std::optional<Options> parsed = parse(argc, argv, help, version);
    if (!parsed) {
        if (version)
            std::printf("tiravel4-analyze (TIRAVEL 4) %s\n", tiravel::programVersion());
        else if (help)
            std::fputs(kUsage, stdout);
        return help || version ? 0 : 2;
    }
    const Options& options = *parsed;
    // Folders expand to their .wav files here, and the output order follows this list.
    const std::vector<std::string> files = tiravel::expandAnalyzerInputs(options.arguments, options.recursive);
    if (options.csv)
        print(tiravel::csvHeader(options.withMeasures) + "\n");

    bool allLoaded = true;
    // Never more workers than files: 8 jobs on 3 files start 3 threads. With no files jobs is 0,
    // the single-thread path prints nothing, and the exit code is 0.
    const int jobs = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(options.jobs), files.size()));
    if (jobs <= 1) {
        Worker worker(jobs);
        for (const std::string& file : files) {
            const Line line = analyse(worker, file, options);
            // An unloaded file makes the exit code 1 but never stops the loop.
            allLoaded = allLoaded && line.loaded;
            print(line.text);
        }
    } else {
        // Workers take the next file; the main thread prints the lines in
        // the order of the files as soon as each one's turn comes.
        std::vector<Line> lines(files.size());
        std::atomic<std::size_t> next{0};
        std::mutex mutex;
        std::condition_variable done;
        std::vector<std::thread> threads;
        for (int j = 0; j < jobs; ++j) {
            threads.emplace_back([&] {
                Worker worker(jobs);
                // fetch_add hands each index to exactly one worker; a worker leaves once the index
                // passes the last file.
                for (std::size_t i; (i = next.fetch_add(1)) < files.size();) {
                    Line line = analyse(worker, files[i], options);
                    // lines was sized before the threads started, so its elements never move. The
                    // lock hands the finished line to the main thread together with ready.
                    std::lock_guard lock(mutex);
                    lines[i] = std::move(line);
                    // The main thread is the only waiter, so one wake-up is enough. It checks
                    // ready for its own index, so a line finished out of turn waits in lines.
                    done.notify_one();
                }
            });
        }
        for (std::size_t i = 0; i < files.size(); ++i) {
            std::unique_lock lock(mutex);
            // Waits for file i; later files finished sooner stay in lines until their turn, so the
            // output keeps the order of the files.
            done.wait(lock, [&] { return lines[i].ready; });
            const Line line = std::move(lines[i]);
            // Unlocked before printing, so workers storing lines are not held up by slow output.
            lock.unlock();
            allLoaded = allLoaded && line.loaded;
            print(line.text);
        }
        // Every line has been taken by now, so each worker has left its loop or is about to.
        for (std::thread& t : threads)
            t.join();
    }
    // A failed flush of stdout also gives exit code 1.
    return std::fflush(stdout) == 0 && allLoaded ? 0 : 1;
}
