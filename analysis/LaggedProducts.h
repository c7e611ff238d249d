#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tiravel {

// The sums of lagged products s(lag) = sum over j < length of
// x[start + j] * x[start + j + lag], lag 0..maxLag, for a rising series of
// windows of one sound: the numerators of a forward cross-correlation.
// Neighbouring windows overlap, so the sound is cut at every window's start
// and end; each block between two cuts is summed once, for every lag, and a
// window adds the few blocks it covers. The products are the same as a
// window-by-window sum; only the order of the additions differs.
// Buffers grow with the longest series prepared and are then reused.
class LaggedProductSums {
public:
    // Prepares the windows starting at starts[0..startCount-1] (rising,
    // repeats allowed) of `samples`; every window and its lags must lie in
    // the sound: samples[start .. start + length + maxLag - 1] exist.
    void prepare(const double* samples, int length, int maxLag, const std::int64_t* starts, std::size_t startCount);

    // sums[0..maxLag] of the window at `start`, one of the prepared starts.
    // Windows are asked for in rising order of start; any may be left out.
    void sumsAt(std::int64_t start, double* sums);

private:
    const double* block(std::size_t index);

    const double* x_ = nullptr;
    int length_ = 0;
    int lags_ = 0;                       // maxLag + 1
    std::vector<std::int64_t> cuts_;     // every window's start and end, rising, no repeats
    std::vector<double> blocks_;         // ring of block sums, capacity_ x lags_
    std::size_t capacity_ = 0;           // the most blocks one window covers
    std::size_t nextBlock_ = 0;          // the first block not yet summed
    std::size_t searchFrom_ = 0;         // the first cut of the last window asked for
};

} // namespace tiravel
