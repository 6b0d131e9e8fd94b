#pragma once

#include <span>
#include <vector>

#include "permanence/Number.h"

namespace tavolix {

// The figure behind the 2/3 law: of the last 37 results, how many different
// numbers came, and which did not come at all. On a fair wheel about two
// thirds of the numbers come in 37 coups: 37 (1 - (36/37)^37) = 23.57 on
// average.
struct TwoThirdsFigure {
    static constexpr std::size_t Window = 37;

    std::size_t coups = 0;        // results looked at: the last 37, or fewer
    std::size_t different = 0;    // different numbers among them
    std::vector<Number> missing;  // numbers that did not come, ascending

    // Over the newest results of `numbers` (oldest first).
    static TwoThirdsFigure of(std::span<const Number> numbers);
    // The average count of different numbers in 37 coups of a fair wheel.
    static double expectedDifferent();
};

}  // namespace tavolix
