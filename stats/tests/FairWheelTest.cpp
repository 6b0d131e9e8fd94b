// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "stats/FairWheel.h"

namespace tavolix {
namespace {

// C(37, k), exactly enough for doubles.
double choose37(int k)
{
    double c = 1;
    for (int i = 1; i <= k; ++i) {
        c = c * (37 - k + i) / i;
    }
    return c;
}

// The occupancy figures: published values, and a distribution that adds up.
TEST(FairWheel, DifferentNumbersIn37Coups)
{
    EXPECT_NEAR(FairWheel::distinctMean(37), 23.5745, 5e-5);
    EXPECT_NEAR(FairWheel::distinctMean(37), 37 * (1 - std::pow(36.0 / 37, 37)), 1e-9);
    EXPECT_NEAR(FairWheel::distinctDeviation(37), 1.9016, 5e-5);
    EXPECT_NEAR(FairWheel::distinctAtMost(37, 20), 0.0517, 5e-5);
    EXPECT_NEAR(FairWheel::distinctAtMost(37, 18), 0.0036, 5e-5);
    double total = 0;
    for (const double p : FairWheel::distinct(111)) {
        total += p;
    }
    EXPECT_NEAR(total, 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(FairWheel::distinctAtMost(0, 0), 1.0);
    EXPECT_DOUBLE_EQ(FairWheel::distinctAtMost(3, 3), 1.0);
    // Three coups: all different with (36/37)(35/37).
    EXPECT_NEAR(FairWheel::distinct(3)[3], 36.0 / 37 * 35.0 / 37, 1e-15);
}

// The highest of 37 counts: its distribution, not that of one number
// chosen beforehand.
TEST(FairWheel, HottestNumber)
{
    EXPECT_NEAR(FairWheel::hottestMean(37), 3.6219, 5e-5);
    EXPECT_NEAR(FairWheel::hottestAtLeast(37, 4), 0.5100, 5e-5);
    EXPECT_NEAR(FairWheel::hottestAtLeast(37, 5), 0.1096, 5e-5);
    EXPECT_NEAR(FairWheel::hottestAtLeast(37, 6), 0.0163, 5e-5);
    EXPECT_NEAR(FairWheel::hottestMean(111), 7.2251, 5e-5);
    EXPECT_NEAR(FairWheel::hottestAtLeast(111, 10), 0.0328, 5e-5);
    // Small cases by hand: two coups hit one number twice with 1/37.
    EXPECT_NEAR(FairWheel::hottestAtLeast(2, 2), 1.0 / 37, 1e-15);
    EXPECT_DOUBLE_EQ(FairWheel::hottestAtLeast(2, 1), 1.0);
    EXPECT_DOUBLE_EQ(FairWheel::hottestAtLeast(2, 3), 0.0);
    // 38 coups: some number came twice, by the pigeonhole.
    EXPECT_DOUBLE_EQ(FairWheel::hottestAtLeast(38, 2), 1.0);
    // Three coups, a number three times: 37 (1/37)^3.
    EXPECT_NEAR(FairWheel::hottestAtLeast(3, 3), 1.0 / (37.0 * 37.0), 1e-15);
}

// Gaps: the published table, and the chance that some number has such a
// gap by inclusion-exclusion, computed here on its own.
TEST(FairWheel, Gaps)
{
    struct Case {
        std::size_t gap;
        double meanCount;
        double anyChance;  // negative: not published
    };
    const std::vector<Case> cases = {
        {37, 13.425, -1}, {74, 4.871, 0.9983}, {111, 1.768, 0.8603}, {150, 0.607, 0.4694}, {200, 0.154, 0.1447},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        EXPECT_NEAR(FairWheel::gapCountMean(c.gap), c.meanCount, 5e-4);
        double inclusionExclusion = 0;
        for (int k = 1; k <= 37; ++k) {
            inclusionExclusion +=
                (k % 2 == 1 ? 1 : -1) * choose37(k) * std::pow((37.0 - k) / 37, static_cast<double>(c.gap));
        }
        EXPECT_NEAR(FairWheel::anyGapAtLeast(c.gap), inclusionExclusion, 1e-9);
        if (c.anyChance >= 0) {
            EXPECT_NEAR(FairWheel::anyGapAtLeast(c.gap), c.anyChance, 5e-5);
        }
    }
    EXPECT_DOUBLE_EQ(FairWheel::anyGapAtLeast(36), 1.0);  // 36 coups cannot bring all 37
}

TEST(FairWheel, FavouritesAndChiSquare)
{
    EXPECT_NEAR(FairWheel::favouritesMean(37), 9.776, 5e-4);
    EXPECT_DOUBLE_EQ(FairWheel::favouritesMean(1), 0.0);
    // The critical values of chi-square with 36 degrees of freedom.
    EXPECT_NEAR(FairWheel::chiSquareAtLeast(51.00, 36), 0.05, 5e-4);
    EXPECT_NEAR(FairWheel::chiSquareAtLeast(58.62, 36), 0.01, 1e-4);
    EXPECT_NEAR(FairWheel::chiSquareAtLeast(67.99, 36), 0.001, 1e-5);
    EXPECT_DOUBLE_EQ(FairWheel::chiSquareAtLeast(0, 36), 1.0);
    // Two degrees of freedom: exp(-x/2).
    EXPECT_NEAR(FairWheel::chiSquareAtLeast(3, 2), std::exp(-1.5), 1e-12);
}

// The longest run against every sequence of a few coups, counted out.
TEST(FairWheel, LongestRunAgainstEverySequence)
{
    const double hit = 18.0 / 37;
    for (const std::size_t trials : {1U, 5U, 12U}) {
        std::vector<double> atLeast(trials + 2, 0.0);
        double mean = 0;
        for (std::uint32_t bits = 0; bits < (1U << trials); ++bits) {
            std::size_t longest = 0;
            std::size_t current = 0;
            int hits = 0;
            for (std::size_t t = 0; t < trials; ++t) {
                const bool h = ((bits >> t) & 1U) != 0;
                hits += h ? 1 : 0;
                current = h ? current + 1 : 0;
                longest = std::max(longest, current);
            }
            const double p = std::pow(hit, hits) * std::pow(1 - hit, static_cast<double>(trials) - hits);
            for (std::size_t l = 0; l <= longest; ++l) {
                atLeast[l] += p;
            }
            mean += p * static_cast<double>(longest);
        }
        for (std::size_t length = 0; length <= trials + 1; ++length) {
            SCOPED_TRACE(testing::Message() << trials << " coups, run of " << length);
            EXPECT_NEAR(FairWheel::longestRunAtLeast(trials, length, hit), atLeast[length], 1e-12);
        }
        EXPECT_NEAR(FairWheel::longestRunMean(trials, hit), mean, 1e-12);
    }
}

// Over long spans the chance of a run comes from a power of the coup's
// matrix: the same as the recursion coup by coup, written out here.
TEST(FairWheel, LongestRunOverALongSpan)
{
    const double hit = 18.0 / 37;
    const std::size_t trials = 2000;
    for (const std::size_t length : {1U, 4U, 9U, 15U}) {
        std::vector<double> state(length, 0.0);
        state[0] = 1;
        for (std::size_t t = 0; t < trials; ++t) {
            std::vector<double> next(length, 0.0);
            for (std::size_t r = 0; r < length; ++r) {
                next[0] += state[r] * (1 - hit);
                if (r + 1 < length) {
                    next[r + 1] += state[r] * hit;
                }
            }
            state = next;
        }
        double none = 0;
        for (const double p : state) {
            none += p;
        }
        EXPECT_NEAR(FairWheel::longestRunAtLeast(trials, length, hit), 1 - none, 1e-12) << length;
    }
}

// The simulated hottest count agrees with the exact one where both can be
// computed, and a seed gives the same shares every time.
TEST(FairWheel, SimulatedHottestAgreesWithTheExactFigures)
{
    const std::vector<double> shares = FairWheel::hottestSimulated(111, 20000, 111);
    EXPECT_EQ(shares, FairWheel::hottestSimulated(111, 20000, 111));
    double mean = 0;
    double atLeast10 = 0;
    for (std::size_t m = 0; m < shares.size(); ++m) {
        mean += static_cast<double>(m) * shares[m];
        atLeast10 += m >= 10 ? shares[m] : 0.0;
    }
    // Within four standard errors of 20,000 draws.
    EXPECT_NEAR(mean, FairWheel::hottestMean(111), 0.03);
    EXPECT_NEAR(atLeast10, FairWheel::hottestAtLeast(111, 10), 4 * std::sqrt(0.0328 * 0.9672 / 20000));
}

}  // namespace
}  // namespace tavolix
