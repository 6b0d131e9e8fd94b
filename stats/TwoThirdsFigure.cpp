/*
 * Marks which numbers came among the newest 37 entries, then sorts all 37 wheel numbers into a
 * count of those that came and a list of the rest.
 */
#include "TwoThirdsFigure.h"

#include <cmath>

namespace tavolix {

TwoThirdsFigure TwoThirdsFigure::of(std::span<const Number> numbers)
{
    TwoThirdsFigure figure;
    // last() needs a count no larger than the span, so a short or empty evening is capped here.
    figure.coups = std::min(numbers.size(), Window);
    bool came[WheelNumbers] = {};
    for (const Number n : numbers.last(figure.coups)) {
        if (isWheelNumber(n)) {
            came[n] = true;
        }
    }
    for (Number n = 0; n <= HighestNumber; ++n) {
        if (came[n]) {
            ++figure.different;
        } else {
            figure.missing.push_back(n);
        }
    }
    return figure;
}

double TwoThirdsFigure::expectedDifferent()
{
    return WheelNumbers * (1.0 - std::pow(36.0 / 37.0, static_cast<double>(Window)));
}

}  // namespace tavolix
