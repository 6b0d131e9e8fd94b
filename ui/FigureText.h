// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <vector>

#include <QColor>
#include <QString>

#include "permanence/Number.h"

namespace tavolix {

// The figures of the statistics pages as a German player reads them, and
// the colour that shows a count against what a fair wheel expects.
class FigureText {
public:
    // "3,62": a figure beside its fair-wheel value, with `digits` decimals.
    static QString decimal(double value, int digits = 2);
    // A chance in per cent with two decimals, "10,96 %"; never "0,00 %"
    // for a chance that is not nil.
    static QString chance(double p);
    // "3, 17, 32", or "–" for none.
    static QString numbers(const std::vector<Number>& numbers);
    // A count against its mean on a fair wheel: white where it is as
    // expected, bluer below and more orange above, by standard deviations
    // of the count (saturated at three).
    static QColor countColour(std::size_t count, double expected, std::size_t coups);
};

}  // namespace tavolix
