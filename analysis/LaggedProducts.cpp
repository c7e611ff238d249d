#include "LaggedProducts.h"

#include "LaneLoops.h"
#include "Lanes.h"
#include "Vectorised.h"

#include <algorithm>
#include <cstring>

namespace tiravel {

namespace {

constexpr int kLagsAtOnce = 16;

// The sums of kLagsAtOnce neighbouring lags over a block of n samples from
// a: the lags lie side by side in registers, so that each sample of the
// block is loaded once for all of them, and each lag is a running sum over
// the samples in their order.
[[gnu::always_inline]] inline void neighbouringLags(const double* a, std::int64_t n, int firstLag, double* sums)
{
    Lanes s[kLagsAtOnce / kLanes] = {};
    for (std::int64_t i = 0; i < n; ++i) {
        const Lanes sample = {a[i], a[i], a[i], a[i]}; // a broadcast, no addition
        const double* b = a + i + firstLag;
#pragma GCC unroll 4
        for (int k = 0; k < kLagsAtOnce / kLanes; ++k)
            s[k] += sample * loadLanes(b + kLanes * k);
    }
    for (int k = 0; k < kLagsAtOnce / kLanes; ++k)
        storeLanes(sums + firstLag + kLanes * k, s[k]);
}

// sums[0..lags-1] of the n samples from a.
[[gnu::always_inline]] inline void sumBlock(const double* a, std::int64_t n, int lags, double* sums)
{
    int lag = 0;
    for (; lag + kLagsAtOnce <= lags; lag += kLagsAtOnce)
        neighbouringLags(a, n, lag, sums);
    for (; lag < lags; ++lag)
        sums[lag] = dotProduct(a, a + lag, n);
}

} // namespace

void LaggedProductSums::prepare(const double* x, int length, int maxLag, const std::int64_t* starts,
    std::size_t startCount)
{
    x_ = x;
    length_ = length;
    lags_ = maxLag + 1;
    // Starts and ends both rise: merge them, then drop the repeats.
    cuts_.resize(2 * startCount);
    for (std::size_t w = 0; w < startCount; ++w)
        cuts_[startCount + w] = starts[w] + length;
    std::copy(starts, starts + startCount, cuts_.begin());
    std::inplace_merge(cuts_.begin(), cuts_.begin() + static_cast<std::ptrdiff_t>(startCount), cuts_.end());
    cuts_.erase(std::unique(cuts_.begin(), cuts_.end()), cuts_.end());
    capacity_ = 1;
    auto end = cuts_.begin();
    for (std::size_t w = 0; w < startCount; ++w) {
        const auto first = std::lower_bound(cuts_.begin(), cuts_.end(), starts[w]);
        end = std::lower_bound(std::max(end, first), cuts_.end(), starts[w] + length);
        capacity_ = std::max(capacity_, static_cast<std::size_t>(end - first));
    }
    if (blocks_.size() < capacity_ * static_cast<std::size_t>(lags_))
        blocks_.resize(capacity_ * static_cast<std::size_t>(lags_));
    nextBlock_ = 0;
    searchFrom_ = 0;
}

// The sums of block `index` (between cuts index and index + 1), kept in
// the ring until a later window no longer covers it.
const double* LaggedProductSums::block(std::size_t index)
{
    double* sums = &blocks_[(index % capacity_) * static_cast<std::size_t>(lags_)];
    if (index == nextBlock_) {
        const double* a = x_ + cuts_[index];
        const std::int64_t n = cuts_[index + 1] - cuts_[index];
        runVectorised([&]() __attribute__((always_inline)) { sumBlock(a, n, lags_, sums); });
        ++nextBlock_;
    }
    return sums;
}

void LaggedProductSums::sumsAt(std::int64_t start, double* sums)
{
    const auto from = cuts_.begin() + static_cast<std::ptrdiff_t>(searchFrom_);
    const auto first = static_cast<std::size_t>(std::lower_bound(from, cuts_.end(), start) - cuts_.begin());
    const auto end = static_cast<std::size_t>(
        std::lower_bound(cuts_.begin() + static_cast<std::ptrdiff_t>(first), cuts_.end(), start + length_)
        - cuts_.begin());
    searchFrom_ = first;
    // Blocks before this window's first are needed by no later window.
    nextBlock_ = std::max(nextBlock_, first);
    const double* b = block(first);
    std::copy(b, b + lags_, sums);
    for (std::size_t k = first + 1; k < end; ++k) {
        addTo(sums, block(k), lags_);
    }
}

} // namespace tiravel
