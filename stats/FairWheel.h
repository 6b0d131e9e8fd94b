// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "permanence/Number.h"

namespace tavolix {

// What a fair single-zero wheel gives: on every coup each of the 37 numbers
// has the chance 1/37, whatever came before. These are the exact
// distributions of the figures a player reads about a span of coups, so
// that each figure can stand beside what chance alone draws, and beside how
// often a figure at least as extreme turns up on a fair wheel.
//
// Exact: the occupancy distribution by its recursion over the coups, the
// maximum of the 37 counts by a recursion over the numbers (binomial
// splits), the longest run by a recursion over the run in progress,
// chi-square through the regularised gamma function; hottestSimulated() is
// the one estimate, for long spans. Every chance lies in [0, 1] and is
// summed from positive terms in the direction asked for, never as 1 minus
// the other side, so that a tiny chance keeps its digits. A chance that is
// not nil is never 0: below the smallest normal double (about 2.2e-308),
// which no double holds, it is given as that, an upper bound.
class FairWheel {
public:
    // A chance below the range of a double, given as the smallest normal
    // double: only its upper bound is known.
    static bool belowRange(double p) { return p > 0 && p <= std::numeric_limits<double>::min(); }
    // P(D = d) for d = 0..37: how many different numbers came in `coups`
    // coups.
    static std::vector<double> distinct(std::size_t coups);
    // The mean and standard deviation of that count.
    static double distinctMean(std::size_t coups);
    static double distinctDeviation(std::size_t coups);
    // P(D <= different): as few different numbers or fewer.
    static double distinctAtMost(std::size_t coups, std::size_t different);

    // P(max <= count): no number came more than `count` times in `coups`
    // coups.
    static double hottestAtMost(std::size_t coups, std::size_t count);
    // P(max >= count): the most frequent number came at least `count` times.
    static double hottestAtLeast(std::size_t coups, std::size_t count);
    // The mean of the most frequent number's count.
    static double hottestMean(std::size_t coups);
    // The same by simulation, for spans too long for the exact recursion
    // (its cost grows with the square of the coups): the share of `draws`
    // simulated spans, drawn from `seed`, whose highest count is m, for
    // m = 0..coups. The same seed gives the same shares.
    static std::vector<double> hottestSimulated(std::size_t coups, std::size_t draws, std::uint64_t seed);

    // The mean count of numbers that have not come for at least `gap`
    // coups: 37 (36/37)^gap.
    static double gapCountMean(std::size_t gap);
    // The chance that at least one of the 37 numbers has not come for at
    // least `gap` coups: not every number came in the last `gap` coups.
    static double anyGapAtLeast(std::size_t gap);

    // The mean count of numbers that came at least twice in `coups` coups
    // ("Favoriten": 9.78 in 37).
    static double favouritesMean(std::size_t coups);

    // The chi-square statistic of the 37 counts against a fair wheel's
    // mean, the sum of (count - n/37)^2 / (n/37); 0 for no coups.
    static double chiSquare(std::span<const std::size_t, WheelNumbers> counts);
    // P(X >= value) for chi-square with `freedom` degrees of freedom.
    static double chiSquareAtLeast(double value, int freedom);

    // P(the longest run of hits in `trials` coups is at least `length`),
    // each coup a hit with chance `hit` (18/37 for a simple chance, whose
    // run the zero breaks like the other side).
    static double longestRunAtLeast(std::size_t trials, std::size_t length, double hit);
    // The mean of that longest run.
    static double longestRunMean(std::size_t trials, double hit);
};

}  // namespace tavolix
