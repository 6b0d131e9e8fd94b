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
    // A chance in per cent with two decimals, "10,96 %"; one that would
    // read "0,00 %" as its odds with three significant digits, "1 : 62.100"
    // or "1 : 6,12 · 10¹⁹"; one known only to be below `p` (`below`, or a
    // chance under the range of a double) as "< 1 : 20.000". Only a nil
    // chance reads "0,00 %".
    static QString chance(double p, bool below = false);
    // A tooltip a player can read: what the figure means in words, then,
    // after an empty line, how it is computed, each wrapped at
    // TooltipWidth characters (plain text, broken at spaces only, so that a
    // no-break space keeps "37 · (36/37)" together).
    static constexpr int TooltipWidth = 60;
    static QString tooltip(const QString& words, const QString& formula = {});
    // "3, 17, 32", or "–" for none.
    static QString numbers(const std::vector<Number>& numbers);
    // A count against its mean on a fair wheel: white where it is as
    // expected, bluer below and more orange above, by standard deviations
    // of the count (saturated at three).
    static QColor countColour(std::size_t count, double expected, std::size_t coups);
};

}  // namespace tavolix
