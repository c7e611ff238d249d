#pragma once

#include <cstddef>
#include <vector>

namespace tiravel {

// The median of each of a series of arrays whose medians move little from
// one to the next (the trend lines of neighbouring cepstrogram frames). A
// pass without branches counts the values below and inside a bracket around
// the last median; when the middle ranks fall inside, a second pass gathers
// those few and the middle ones are picked out by their ranks among them.
// Otherwise the bracket widens and the values are counted again, a few
// times, before the whole array is ordered. A second count narrows a
// bracket that holds many values. Either way the value is the one a full
// selection gives, exactly: the middle value, or the mean of the two middle
// values for an even count.
class BracketedMedian {
public:
    // The median of values[0..n-1] (n >= 1, finite); may reorder them.
    double operator()(double* values, std::size_t n);

private:
    double fullSelection(double* values, std::size_t n);

    bool primed_ = false;
    double centre_ = 0, halfWidth_ = 0;
    std::vector<double> inside_;
};

} // namespace tiravel
