// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QChart;
class QValueAxis;

namespace tavolix {

// Axes of whole numbers (coups, pieces, evenings) in the windows' charts:
// ticks only at whole numbers, labels written as German whole numbers of
// 64 bits. Qt Charts' own "%d" labels pass the value to a printf that reads
// 32 bits, so a balance above 2,147,483,647 came out negative, and its
// evenly spaced ticks fall between whole numbers on a short range, labelled
// "0, 0, 1, 1, 2".
class ChartAxes {
public:
    // Labels of the chart's value axes (add them first) as German whole
    // numbers, with all 64 bits.
    static void labelWhole(QChart* chart);
    // Spans [low, high] with ticks at whole multiples of 1, 2 or 5 times a
    // power of ten, about three to seven of them; the range widens to the
    // ticks around it.
    static void fitWhole(QValueAxis* axis, double low, double high);
};

}  // namespace tavolix
