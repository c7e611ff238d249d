#include "BracketedMedian.h"

#include "Lanes.h"
#include "Vectorised.h"

#include <algorithm>
#include <cstdint>


namespace tiravel {

namespace {

constexpr std::size_t kFewInside = 16; // above this, the bracket narrows and the values are partitioned
constexpr int kWidenings = 3;          // bracket widenings tried before a full selection

// The order statistics `low` and `high` (low <= high <= low + 1) of
// v[0..n-1], averaged; reorders v.
double middleOf(double* v, std::size_t n, std::size_t low, std::size_t high)
{
    // A few values (those of a narrow bracket): ordered outright, which
    // costs less than partitioning them.
    if (n <= kFewInside) {
        std::sort(v, v + n);
        return low == high ? v[high] : 0.5 * (v[low] + v[high]);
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

// The values of the bracket, into `inside` (resized to n). Blocks of eight
// with none inside (most of them) are passed over after two comparisons of
// four (with AVX2); the others are gathered one by one without branches.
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
        for (; decltype(wide)::value && i + 8 <= n; i += 8) {
            const Lanes a = loadLanes(v + i), b = loadLanes(v + i + 4);
            const LaneMasks any = ((a >= lower) & (a <= upper)) | ((b >= lower) & (b <= upper));
            if ((any[0] | any[1] | any[2] | any[3]) == 0)
                continue;
            for (std::size_t j = i; j < i + 8; ++j)
                gatherOne(j);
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
                if (holdsMiddle(narrow, low, high)) {
                    from = at - reach;
                    to = at + reach;
                    counts = narrow;
                }
            }
            // The middle ranks are inside: gather those values and order them.
            const std::size_t inside = gather(v, n, from, to, inside_);
            centre_ = middleOf(inside_.data(), inside, low - counts.below, high - counts.below);
            // Towards kFewInside values next time, at most four times narrower.
            if (firstInside > kFewInside)
                halfWidth_ *= std::max(0.25, static_cast<double>(kFewInside) / static_cast<double>(firstInside));
            return centre_;
        }
        halfWidth_ = tried;
    }
    centre_ = fullSelection(v, n);
    primed_ = true;
    return centre_;
}

} // namespace tiravel
