// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "stats/FairWheel.h"
#include "stats/SpanFigures.h"

namespace tavolix {
namespace {

using Chance = SpanFigures::Chance;

// Ten coups, oldest first, small enough to count every figure by hand.
const std::vector<Number> Ten = {32, 15, 0, 32, 7, 12, 36, 32, 15, 5};

std::size_t index(Chance chance)
{
    return static_cast<std::size_t>(chance);
}

TEST(SpanFigures, CountedByHandOverTheWholeEvening)
{
    const SpanFigures f = SpanFigures::of(Ten, SpanFigures::WholeEvening);
    EXPECT_EQ(f.coups, 10u);
    EXPECT_EQ(f.counts[32], 3u);
    EXPECT_EQ(f.counts[15], 2u);
    EXPECT_EQ(f.counts[0], 1u);
    EXPECT_EQ(f.counts[1], 0u);
    EXPECT_EQ(f.gaps[5], 0u);
    EXPECT_EQ(f.gaps[32], 2u);
    EXPECT_EQ(f.gaps[0], 7u);
    EXPECT_FALSE(f.gaps[1]);

    EXPECT_EQ(f.distinct.value, 7u);
    EXPECT_DOUBLE_EQ(f.distinct.expected, FairWheel::distinctMean(10));
    EXPECT_DOUBLE_EQ(f.distinct.p, FairWheel::distinctAtMost(10, 7));
    EXPECT_EQ(f.hottest.numbers, std::vector<Number>{32});
    EXPECT_EQ(f.hottest.count, 3u);
    EXPECT_DOUBLE_EQ(f.hottest.p, FairWheel::hottestAtLeast(10, 3));
    // Sum of squared counts 18: 18 * 37 / 10 - 10.
    EXPECT_NEAR(f.chiSquare.value, 56.6, 1e-9);
    EXPECT_EQ(f.chiSquare.freedom, 36);
    EXPECT_TRUE(f.chiSquare.rough);
    EXPECT_EQ(f.favourites.numbers, (std::vector<Number>{15, 32}));
    EXPECT_EQ(f.favourites.coups, 10u);

    // 30 numbers did not come: their gap is at least the 10 coups.
    EXPECT_TRUE(f.longestGap.notInSpan);
    EXPECT_EQ(f.longestGap.gap, 10u);
    EXPECT_EQ(f.longestGap.numbers.size(), 30u);
    EXPECT_DOUBLE_EQ(f.longestGap.pAny, 1.0);

    EXPECT_EQ(f.zero.value, 1u);
    EXPECT_DOUBLE_EQ(f.zero.expected, 10.0 / 37);
    struct Expected {
        Chance chance;
        std::size_t count;
        std::size_t longestRun;
    };
    for (const Expected& e : {Expected{Chance::Red, 7, 5}, Expected{Chance::Black, 2, 1},
                              Expected{Chance::Even, 5, 3}, Expected{Chance::Odd, 4, 2},
                              Expected{Chance::Manque, 5, 2}, Expected{Chance::Passe, 4, 2}}) {
        SCOPED_TRACE(static_cast<int>(e.chance));
        EXPECT_EQ(f.chances[index(e.chance)].value, e.count);
        EXPECT_DOUBLE_EQ(f.chances[index(e.chance)].expected, 180.0 / 37);
        EXPECT_EQ(f.runs[index(e.chance)].longest, e.longestRun);
        EXPECT_DOUBLE_EQ(f.runs[index(e.chance)].p, FairWheel::longestRunAtLeast(10, e.longestRun, 18.0 / 37));
    }
    EXPECT_EQ(f.dozens[0].value, 3u);
    EXPECT_EQ(f.dozens[1].value, 2u);
    EXPECT_EQ(f.dozens[2].value, 4u);
    EXPECT_EQ(f.columns[0].value, 1u);
    EXPECT_EQ(f.columns[1].value, 4u);
    EXPECT_EQ(f.columns[2].value, 4u);
    EXPECT_DOUBLE_EQ(f.columns[2].expected, 120.0 / 37);
    const std::vector<std::size_t> sectors = {8, 2, 0, 7};  // Voisins, Tiers, Orphelins, Jeu zéro
    for (std::size_t s = 0; s < sectors.size(); ++s) {
        EXPECT_EQ(f.sectors[s].value, sectors[s]) << s;
    }
    EXPECT_DOUBLE_EQ(f.sectors[0].expected, 170.0 / 37);
}

// The last five: every figure of the span but "Favoriten", which are those
// of the last 37 coups whatever the span.
TEST(SpanFigures, OnlyTheSpanCountsButFavouritesAreTheLast37)
{
    std::vector<Number> numbers = Ten;
    numbers.insert(numbers.begin() + 3, KeineZahl);  // no number: not counted
    const SpanFigures f = SpanFigures::of(numbers, 5);
    EXPECT_EQ(f.span, 5u);
    EXPECT_EQ(f.coups, 5u);
    EXPECT_EQ(f.distinct.value, 5u);
    EXPECT_EQ(f.hottest.count, 1u);
    EXPECT_EQ(f.hottest.numbers, (std::vector<Number>{5, 12, 15, 32, 36}));
    EXPECT_EQ(f.gaps[12], 4u);
    EXPECT_FALSE(f.gaps[7]);
    EXPECT_EQ(f.favourites.numbers, (std::vector<Number>{15, 32}));
    EXPECT_EQ(f.favourites.coups, 10u);

    const SpanFigures none = SpanFigures::of({}, 37);
    EXPECT_EQ(none.coups, 0u);
    EXPECT_TRUE(none.hottest.numbers.empty());
    EXPECT_DOUBLE_EQ(none.distinct.p, 1.0);
    EXPECT_DOUBLE_EQ(none.chiSquare.p, 1.0);
}

// Every number came, the one longest gone 40 coups ago: the longest gap is
// that one's, with the chance some number has such a gap.
TEST(SpanFigures, LongestGapWhenEveryNumberCame)
{
    std::vector<Number> numbers;
    for (Number n = 0; n <= HighestNumber; ++n) {
        numbers.push_back(n);
    }
    for (int i = 0; i < 40; ++i) {
        numbers.push_back(i % 2 == 0 ? 1 : 2);
    }
    const SpanFigures f = SpanFigures::of(numbers, 111);
    EXPECT_FALSE(f.longestGap.notInSpan);
    EXPECT_EQ(f.longestGap.numbers, std::vector<Number>{0});
    EXPECT_EQ(f.longestGap.gap, 76u);  // 36 numbers and 40 coups after it
    EXPECT_DOUBLE_EQ(f.longestGap.pAny, FairWheel::anyGapAtLeast(76));
    EXPECT_DOUBLE_EQ(f.longestGap.expectedCount, FairWheel::gapCountMean(76));
}

// Evenings far from a fair wheel's: no chance reads as 0, and a simulated
// one that no simulated span reached is its resolution, marked as a bound.
TEST(SpanFigures, ExtremeEveningsKeepTheirChances)
{
    // 37 coups, number 17 in 21 of them.
    std::vector<Number> numbers;
    for (int i = 0; i < 37; ++i) {
        numbers.push_back(i < 21 ? 17 : static_cast<Number>(i - 20));
    }
    const SpanFigures f = SpanFigures::of(numbers, 37);
    EXPECT_EQ(f.hottest.count, 21u);
    EXPECT_EQ(f.hottest.p, FairWheel::hottestAtLeast(37, 21));
    EXPECT_GT(f.hottest.p, 0.0);
    EXPECT_LT(f.hottest.p, 1e-20);
    EXPECT_FALSE(f.hottest.pBelow);
    EXPECT_GT(f.chiSquare.p, 0.0);
    EXPECT_GT(f.distinct.p, 0.0);

    // 1,200 coups, number 5 in every fourth: beyond the exact figures, and
    // far beyond every simulated span.
    numbers.clear();
    for (int i = 0; i < 1200; ++i) {
        numbers.push_back(i % 4 == 0 ? 5 : static_cast<Number>(1 + i % 36));
    }
    const SpanFigures simulated = SpanFigures::of(numbers, SpanFigures::WholeEvening);
    EXPECT_EQ(simulated.hottest.simulated, SpanFigures::HottestDraws);
    EXPECT_TRUE(simulated.hottest.pBelow);
    EXPECT_EQ(simulated.hottest.p, 1.0 / SpanFigures::HottestDraws);
    // The zero missing from all of them: some gap of 1,200 coups.
    EXPECT_TRUE(simulated.longestGap.notInSpan);
    EXPECT_GT(simulated.longestGap.pAny, 0.0);
    EXPECT_EQ(simulated.longestGap.pAny, FairWheel::anyGapAtLeast(1200));
}

// Evenings of 370 coups of a fair wheel: a reported chance falls below 5 %
// in at most 5 % of them (plus the sampling error of 10,000 evenings); for
// chi-square, whose values lie close together, in 5 % of them. The other
// figures are counts, whose chances come in steps: below 5 % then means at
// most the step just under it.
TEST(SpanFigures, ChancesBelowFivePercentInAtMostFivePercentOfFairEvenings)
{
    constexpr int Evenings = 10000;
    constexpr double Margin = 0.007;
    std::mt19937_64 random(370);
    std::uniform_int_distribution<Number> wheel(0, HighestNumber);
    std::vector<Number> numbers(370);
    struct Share {
        const char* name;
        int below = 0;
    };
    std::vector<Share> shares = {{"different numbers"}, {"hottest"}, {"chi-square"}, {"longest gap"}};
    for (int evening = 0; evening < Evenings; ++evening) {
        for (Number& n : numbers) {
            n = wheel(random);
        }
        const SpanFigures f = SpanFigures::of(numbers, SpanFigures::WholeEvening);
        const std::vector<double> p = {f.distinct.p, f.hottest.p, f.chiSquare.p, f.longestGap.pAny};
        for (std::size_t i = 0; i < p.size(); ++i) {
            shares[i].below += p[i] < 0.05 ? 1 : 0;
        }
        for (std::size_t c = 0; c < f.runs.size(); ++c) {
            if (shares.size() < p.size() + f.runs.size()) {
                shares.push_back({"longest run"});
            }
            shares[p.size() + c].below += f.runs[c].p < 0.05 ? 1 : 0;
        }
    }
    for (const Share& share : shares) {
        const double rate = static_cast<double>(share.below) / Evenings;
        EXPECT_LE(rate, 0.05 + Margin) << share.name;
    }
    EXPECT_NEAR(static_cast<double>(shares[2].below) / Evenings, 0.05, Margin);
}

}  // namespace
}  // namespace tavolix
