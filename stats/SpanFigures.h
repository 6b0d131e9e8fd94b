// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "permanence/Number.h"
#include "permanence/RouletteWheel.h"

namespace tavolix {

// The figures players ask for about the last numbers of a table, each
// beside what a fair wheel gives (FairWheel): the counts of the numbers,
// the gaps since each came, how many different numbers came, the hottest
// number, chi-square, "Favoriten", the simple chances with their longest
// runs, dozens, columns, the zero and the sectors of the wheel.
//
// `p` is always the chance, on a fair wheel, of a figure at least as
// extreme in the direction named beside it. None of these figures changes
// the chance of the next coup: 1/37 for every number.
struct SpanFigures {
    // The whole evening, rather than its last numbers.
    static constexpr std::size_t WholeEvening = 0;
    // Below this many coups (5 expected per number) the chi-square
    // distribution is only a rough guide to the statistic.
    static constexpr std::size_t ChiSquareCoups = 185;
    // The hottest number's figures are exact up to this many coups, and
    // simulated from HottestDraws spans beyond.
    static constexpr std::size_t ExactHottestCoups = 1000;
    static constexpr std::size_t HottestDraws = 20000;

    enum class Chance { Red, Black, Even, Odd, Manque, Passe };
    static constexpr std::array<Chance, 6> Chances = {Chance::Red,  Chance::Black,  Chance::Even,
                                                      Chance::Odd, Chance::Manque, Chance::Passe};

    // A count beside its mean on a fair wheel.
    struct Count {
        std::size_t value = 0;
        double expected = 0;
    };
    struct Distinct {
        std::size_t value = 0;
        double expected = 0;
        double deviation = 0;
        double p = 1;  // as few different numbers or fewer
    };
    struct Hottest {
        std::vector<Number> numbers;  // every number with the highest count, ascending
        std::size_t count = 0;
        double expected = 0;  // the mean of the highest of 37 counts
        double p = 1;         // the highest count at least this high
        // Exact up to ExactHottestCoups coups; beyond, `expected` and `p`
        // come from this many simulated spans (FairWheel::hottestSimulated(),
        // seeded with the coups, so the same span gives the same figures).
        std::size_t simulated = 0;
        // No simulated span came as high: `p` is then their resolution,
        // 1 / simulated, and the chance is below it, never 0.
        bool pBelow = false;
    };
    struct ChiSquare {
        double value = 0;
        int freedom = WheelNumbers - 1;
        double p = 1;  // at least this value
        // Fewer than ChiSquareCoups coups: p is the chi-square
        // distribution's, which the statistic only roughly follows there.
        bool rough = true;
    };
    struct Favourites {
        std::vector<Number> numbers;  // at least 2 hits in the last 37 coups, ascending
        std::size_t coups = 0;        // those coups: 37, or fewer early in the evening
        double expected = 0;
    };
    struct LongestGap {
        std::vector<Number> numbers;  // every number with that gap, ascending
        // Coups since they came; with `notInSpan`, the coups of the span
        // (they did not come in it, so their gap is at least that).
        std::size_t gap = 0;
        bool notInSpan = false;
        double expectedCount = 0;  // numbers with a gap at least this long
        double pAny = 1;           // some number has a gap at least this long
    };
    struct Run {
        std::size_t longest = 0;
        double expected = 0;
        double p = 1;  // a longest run at least this long
    };

    // Over the newest `span` of `numbers` (oldest first), or all of them
    // (WholeEvening). Numbers outside 0..36 are not counted.
    static SpanFigures of(std::span<const Number> numbers, std::size_t span);

    static bool contains(Chance chance, Number n);

    std::size_t span = WholeEvening;  // as asked
    std::size_t coups = 0;            // numbers in the span
    std::array<std::size_t, WheelNumbers> counts{};
    // Coups since each number last came (0: on the newest coup); nothing
    // when it did not come in the span.
    std::array<std::optional<std::size_t>, WheelNumbers> gaps{};

    Distinct distinct;
    Hottest hottest;
    ChiSquare chiSquare;
    Favourites favourites;
    LongestGap longestGap;
    Count zero;
    std::array<Count, Chances.size()> chances{};
    std::array<Run, Chances.size()> runs{};
    std::array<Count, 3> dozens{};
    std::array<Count, 3> columns{};
    std::array<Count, RouletteWheel::Sectors.size()> sectors{};
};

}  // namespace tavolix
