#include "BracketedMedian.h"

#include <algorithm>

namespace tiravel {

namespace {

constexpr std::size_t kFewInside = 64;  // above this, the bracket narrows

// The order statistics `low` and `high` (low <= high <= low + 1) of
// v[0..n-1], averaged; reorders v.
double middleOf(double* v, std::size_t n, std::size_t low, std::size_t high)
{
    std::nth_element(v, v + high, v + n);
    const double upper = v[high];
    if (low == high)
        return upper;
    const double lower = *std::max_element(v, v + high);
    return 0.5 * (lower + upper);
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
    double median;
    bool found = false;
    if (primed_) {
        const double from = centre_ - halfWidth_, to = centre_ + halfWidth_;
        inside_.resize(n);
        std::size_t below = 0, inside = 0;
        for (std::size_t i = 0; i < n; ++i) {
            below += v[i] < from;
            inside_[inside] = v[i];
            inside += v[i] >= from && v[i] <= to;
        }
        if (below <= low && high < below + inside) {
            median = middleOf(inside_.data(), inside, low - below, high - below);
            found = true;
            if (inside > kFewInside)
                halfWidth_ *= 0.5;
        }
    }
    if (!found)
        median = fullSelection(v, n);
    primed_ = true;
    centre_ = median;
    return median;
}

} // namespace tiravel
