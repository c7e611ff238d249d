#include "BracketedMedian.h"

#include "Lanes.h"
#include "Vectorised.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>


namespace tiravel {

namespace {

constexpr std::size_t kFewInside = 16; // the values a narrowed bracket aims to hold
// The values the first bracket aims to hold: the next median jumps about
// from the last, and a bracket that misses it costs a count more, while a
// second count narrows a wide one for less.
constexpr std::size_t kBracketAim = 48;
constexpr int kWidenings = 3;          // bracket widenings tried before a full selection
constexpr std::size_t kRanked = 48;    // up to this many values, the middle ones found by their ranks
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The order statistics `low` and `high` (low <= high < n) of v[0..n-1]:
// the k-th smallest is the largest value with at most k values below it.
// Each value is compared with every other, without branches: with Wide,
// four candidates side by side against each value in turn (the lanes past
// n stand for -inf, which no value is below and no maximum keeps).
template <bool Wide>
[[gnu::always_inline]] inline void byRanks(const double* v, std::size_t n, std::size_t low, std::size_t high,
    double& lowValue, double& highValue)
{
    if constexpr (Wide) {
        const Lanes none = {-kInfinity, -kInfinity, -kInfinity, -kInfinity};
        const auto lowest = static_cast<std::int64_t>(low), highest = static_cast<std::int64_t>(high);
        const LaneMasks lowRank = {lowest, lowest, lowest, lowest}, highRank = {highest, highest, highest, highest};
        Lanes lows = none, highs = none;
        for (std::size_t i = 0; i < n; i += 4) {
            Lanes candidates = none;
            for (std::size_t lane = 0; lane < 4 && i + lane < n; ++lane)
                candidates[lane] = v[i + lane];
            LaneMasks rank = {};
            for (std::size_t j = 0; j < n; ++j) {
                const Lanes value = {v[j], v[j], v[j], v[j]};
                rank -= value < candidates;
            }
            lows = rank <= lowRank && candidates > lows ? candidates : lows;
            highs = rank <= highRank && candidates > highs ? candidates : highs;
        }
        lowValue = std::max(std::max(lows[0], lows[1]), std::max(lows[2], lows[3]));
        highValue = std::max(std::max(highs[0], highs[1]), std::max(highs[2], highs[3]));
    } else {
        lowValue = highValue = -kInfinity;
        for (std::size_t i = 0; i < n; ++i) {
            std::size_t rank = 0;
            for (std::size_t j = 0; j < n; ++j)
                rank += v[j] < v[i];
            lowValue = rank <= low ? std::max(lowValue, v[i]) : lowValue;
            highValue = rank <= high ? std::max(highValue, v[i]) : highValue;
        }
    }
}

// The order statistics `low` and `high` (low <= high <= low + 1) of
// v[0..n-1], averaged; may reorder v. A few values (those of a narrow
// bracket) by their ranks, which costs less than the mispredicted branches
// of a partition.
double middleOf(double* v, std::size_t n, std::size_t low, std::size_t high)
{
    if (n <= kRanked) {
        double lower = 0, upper = 0;
        runVectorisedWide([&](auto wide) __attribute__((always_inline)) {
            byRanks<decltype(wide)::value>(v, n, low, high, lower, upper);
        });
        return low == high ? upper : 0.5 * (lower + upper);
    }
    std::nth_element(v, v + high, v + n);
    const double upper = v[high];
    if (low == high)
        return upper;
    const double lower = *std::max_element(v, v + high);
    return 0.5 * (lower + upper);
}

// The values below a bracket and inside it.
struct Counts {
    std::size_t below, inside;
};

// Counts only, four values per step without branches (the compiler does
// not turn comparisons counted into integers into vector instructions);
// one at a time without Wide.
template <bool Wide>
[[gnu::always_inline]] inline Counts countIn(const double* v, std::size_t n, double from, double to)
{
    LaneMasks below = {}, notAbove = {};
    const Lanes lower = {from, from, from, from}, upper = {to, to, to, to};
    std::size_t i = 0;
    for (; Wide && i + 4 <= n; i += 4) {
        const Lanes x = loadLanes(v + i);
        below -= x < lower;
        notAbove -= x <= upper;
    }
    std::int64_t belowCount = below[0] + below[1] + below[2] + below[3];
    std::int64_t notAboveCount = notAbove[0] + notAbove[1] + notAbove[2] + notAbove[3];
    for (; i < n; ++i) {
        belowCount += v[i] < from;
        notAboveCount += v[i] <= to;
    }
    return {static_cast<std::size_t>(belowCount), static_cast<std::size_t>(notAboveCount - belowCount)};
}

// Whether the ranks low and high fall inside the bracket.
bool holdsMiddle(Counts counts, std::size_t low, std::size_t high)
{
    return counts.below <= low && high < counts.below + counts.inside;
}

// The values of the bracket, into `inside` (resized to n), in their order.
// With AVX2, up to 64 blocks of eight at a time: first a bit for each block
// that holds a value of the bracket, without branches, then those blocks
// alone gathered one value at a time without branches (a branch on each
// block guessed wrong as often as not). The same values either way.
std::size_t gather(const double* v, std::size_t n, double from, double to, std::vector<double>& inside)
{
    inside.resize(n);
    double* out = inside.data();
    std::size_t gathered = 0;
    const auto gatherOne = [&](std::size_t i) {
        out[gathered] = v[i];
        gathered += (v[i] >= from) & (v[i] <= to);
    };
    runVectorisedWide([&](auto wide) __attribute__((always_inline)) {
        const Lanes lower = {from, from, from, from}, upper = {to, to, to, to};
        std::size_t i = 0;
        while (decltype(wide)::value && i + 8 <= n) {
            const std::size_t blocks = std::min<std::size_t>((n - i) / 8, 64);
            std::uint64_t marked = 0;
            for (std::size_t b = 0; b < blocks; ++b) {
                const Lanes x = loadLanes(v + i + 8 * b), y = loadLanes(v + i + 8 * b + 4);
                const LaneMasks any = ((x >= lower) & (x <= upper)) | ((y >= lower) & (y <= upper));
                marked |= static_cast<std::uint64_t>((any[0] | any[1] | any[2] | any[3]) != 0) << b;
            }
            for (; marked != 0; marked &= marked - 1) {
                const std::size_t first = i + 8 * static_cast<std::size_t>(std::countr_zero(marked));
                for (std::size_t j = first; j < first + 8; ++j)
                    gatherOne(j);
            }
            i += 8 * blocks;
        }
        for (; i < n; ++i)
            gatherOne(i);
    });
    return gathered;
}

Counts count(const double* v, std::size_t n, double from, double to)
{
    Counts counts;
    runVectorisedWide([&](auto wide)
            __attribute__((always_inline)) { counts = countIn<decltype(wide)::value>(v, n, from, to); });
    return counts;
}

} // namespace

double BracketedMedian::fullSelection(double* v, std::size_t n)
{
    const auto [smallest, largest] = std::minmax_element(v, v + n);
    // A bracket that would hold about sixteen values if they were spread
    // evenly, or twice the last one.
    const double spread = (*largest - *smallest) * 8.0 / static_cast<double>(n);
    halfWidth_ = std::max(2.0 * halfWidth_, spread);
    const std::size_t high = n / 2;
    return middleOf(v, n, n % 2 == 1 ? high : high - 1, high);
}

double BracketedMedian::operator()(double* v, std::size_t n)
{
    const std::size_t high = n / 2;
    const std::size_t low = n % 2 == 1 ? high : high - 1;
    if (primed_) {
        const double tried = halfWidth_;
        for (int attempt = 0; attempt <= kWidenings; ++attempt, halfWidth_ *= 2) {
            double from = centre_ - halfWidth_, to = centre_ + halfWidth_;
            Counts counts = count(v, n, from, to);
            if (!holdsMiddle(counts, low, high))
                continue;
            const std::size_t firstInside = counts.inside;
            // Many inside: counting again around where the middle ranks
            // would be if the values inside were spread evenly costs less
            // than ordering them all.
            if (counts.inside > 2 * kFewInside) {
                const double spacing = (to - from) / static_cast<double>(counts.inside);
                const double at = from + spacing * (static_cast<double>(low - counts.below) + 0.5);
                const double reach = spacing * static_cast<double>(kFewInside) / 2;
                const Counts narrow = count(v, n, at - reach, at + reach);
                const std::size_t belowRight = narrow.below + narrow.inside;
                if (holdsMiddle(narrow, low, high)) {
                    from = at - reach;
                    to = at + reach;
                    counts = narrow;
                } else if (high < narrow.below) {
                    // Missed, but the two counts still bound the middle
                    // ranks: between the bracket's start and the narrow one's,
                    to = std::nextafter(at - reach, -kInfinity);
                } else if (low >= belowRight) {
                    // or between the narrow bracket's end and the bracket's.
                    from = std::nextafter(at + reach, kInfinity);
                    counts.below = belowRight;
                }
            }
            // The middle ranks are inside: gather those values and pick
            // the middle ones out.
            const std::size_t inside = gather(v, n, from, to, inside_);
            centre_ = middleOf(inside_.data(), inside, low - counts.below, high - counts.below);
            // Towards kBracketAim values next time, at most four times narrower.
            if (firstInside > kBracketAim)
                halfWidth_ *= std::max(0.25, static_cast<double>(kBracketAim) / static_cast<double>(firstInside));
            return centre_;
        }
        halfWidth_ = tried;
    }
    centre_ = fullSelection(v, n);
    primed_ = true;
    return centre_;
}

} // namespace tiravel
