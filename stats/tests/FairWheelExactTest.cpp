// SPDX-License-Identifier: GPL-3.0-or-later
// The fair wheel's chances against exact arithmetic: each counted in whole
// numbers (sequences of coups, weighted by their chances) and divided by
// 37^n only at the end, so that no digit is lost on the way, however far in
// the tail. The program's doubles must agree to 1e-9, the tiniest chances
// included; a chance below what a double holds must not read as 0.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include <boost/multiprecision/cpp_int.hpp>

#include "stats/FairWheel.h"

namespace tavolix {
namespace {

using boost::multiprecision::cpp_int;

constexpr double SmallestNormal = std::numeric_limits<double>::min();

// part / whole as the double nearest to it, also far below 1e-308 (as 0
// there: what a double cannot hold).
double quotient(const cpp_int& part, const cpp_int& whole)
{
    if (part == 0) {
        return 0.0;
    }
    // 64 significant bits of the quotient, then the power of two.
    const long shift = static_cast<long>(msb(whole)) - static_cast<long>(msb(part)) + 64;
    const cpp_int scaled = shift >= 0 ? cpp_int((part << shift) / whole) : cpp_int((part >> -shift) / whole);
    return std::ldexp(scaled.convert_to<double>(), static_cast<int>(-shift));
}

cpp_int power(long base, std::size_t exponent)
{
    return boost::multiprecision::pow(cpp_int(base), static_cast<unsigned>(exponent));
}

std::vector<std::vector<cpp_int>> pascal(std::size_t rows)
{
    std::vector<std::vector<cpp_int>> c(rows + 1);
    for (std::size_t n = 0; n <= rows; ++n) {
        c[n].assign(n + 1, 1);
        for (std::size_t k = 1; k < n; ++k) {
            c[n][k] = c[n - 1][k - 1] + c[n - 1][k];
        }
    }
    return c;
}

// The sequences of `coups` numbers in which some number came at least
// `count` times: 37^coups less those in which each came fewer times, these
// counted number by number (the j-th takes k of t coups in C(t, k) ways).
cpp_int hottestAtLeastCount(std::size_t coups, std::size_t count)
{
    const auto c = pascal(coups);
    std::vector<cpp_int> below(coups + 1, 0);  // on the numbers so far, each fewer than `count`
    for (std::size_t t = 0; t <= coups && t < count; ++t) {
        below[t] = 1;
    }
    for (int j = 2; j <= WheelNumbers; ++j) {
        std::vector<cpp_int> next(coups + 1, 0);
        for (std::size_t t = 0; t <= coups; ++t) {
            for (std::size_t k = 0; k <= t && k < count; ++k) {
                next[t] += c[t][k] * below[t - k];
            }
        }
        below = std::move(next);
    }
    return power(WheelNumbers, coups) - below[coups];
}

// Surjections of `coups` coups onto `numbers` given numbers.
cpp_int onto(std::size_t coups, int numbers)
{
    const auto c = pascal(static_cast<std::size_t>(numbers));
    cpp_int sum = 0;
    for (int k = 0; k <= numbers; ++k) {
        const cpp_int term = c[static_cast<std::size_t>(numbers)][static_cast<std::size_t>(k)] *
                             power(numbers - k, coups);
        sum += k % 2 == 0 ? term : cpp_int(-term);
    }
    return sum;
}

void expectClose(double program, double exact)
{
    if (exact < SmallestNormal) {
        // Below a double: the program gives an upper bound, never 0.
        EXPECT_EQ(program, SmallestNormal);
        return;
    }
    EXPECT_NEAR(program / exact, 1.0, 1e-9) << "program " << program << ", exact " << exact;
}

TEST(FairWheelExact, HottestNumber)
{
    struct Case {
        std::size_t coups;
        std::size_t count;
    };
    // One number 20 or 21 times in 37 coups (about 1.6e-20 for 20), every
    // coup the same number, and the middle of the distributions.
    const std::vector<Case> cases = {{37, 3},  {37, 4},   {37, 6},   {37, 16},  {37, 20}, {37, 21},
                                     {37, 37}, {111, 10}, {111, 30}, {150, 12}, {200, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " times in " << c.coups);
        const cpp_int all = power(WheelNumbers, c.coups);
        const cpp_int some = hottestAtLeastCount(c.coups, c.count);
        expectClose(FairWheel::hottestAtLeast(c.coups, c.count), quotient(some, all));
        expectClose(FairWheel::hottestAtMost(c.coups, c.count - 1), quotient(all - some, all));
    }
    // Every coup the same number: 37 / 37^n, about 1e-296 for 190 coups and
    // below a double for 240.
    for (const std::size_t coups : {190U, 240U}) {
        SCOPED_TRACE(coups);
        expectClose(FairWheel::hottestAtLeast(coups, coups), quotient(WheelNumbers, power(WheelNumbers, coups)));
    }
    EXPECT_NEAR(FairWheel::hottestAtLeast(37, 20), 1.6e-20, 0.05e-20);
    EXPECT_EQ(FairWheel::hottestAtLeast(37, 38), 0.0);  // more than the coups: nil
}

TEST(FairWheelExact, SomeGap)
{
    // Not all 37 numbers in the last `gap` coups: 5.2e-17 for 1,500; below
    // a double for 30,000.
    for (const std::size_t gap : {37U, 74U, 150U, 500U, 1500U, 5000U, 30000U}) {
        SCOPED_TRACE(gap);
        const cpp_int all = power(WheelNumbers, gap);
        expectClose(FairWheel::anyGapAtLeast(gap), quotient(all - onto(gap, WheelNumbers), all));
    }
    EXPECT_NEAR(FairWheel::anyGapAtLeast(1500), 5.2e-17, 0.05e-17);
}

TEST(FairWheelExact, DifferentNumbers)
{
    struct Case {
        std::size_t coups;
        std::size_t different;
    };
    const std::vector<Case> cases = {{37, 1}, {37, 10}, {37, 18}, {37, 24}, {150, 20}, {300, 5}, {300, 36}, {250, 1}};
    const auto c = pascal(WheelNumbers);
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.different << " in " << k.coups);
        cpp_int ways = 0;
        for (std::size_t d = 1; d <= k.different; ++d) {
            ways += c[WheelNumbers][d] * onto(k.coups, static_cast<int>(d));
        }
        expectClose(FairWheel::distinctAtMost(k.coups, k.different), quotient(ways, power(WheelNumbers, k.coups)));
    }
    EXPECT_EQ(FairWheel::distinctAtMost(5, 0), 0.0);  // some number came: nil
}

TEST(FairWheelExact, LongestRun)
{
    // Weights 18 for a hit and 19 for a miss: every sequence of t coups
    // weighs 37^t in all. `came` gathers the weight that had its run.
    struct Case {
        std::size_t trials;
        std::size_t length;
    };
    const std::vector<Case> cases = {{37, 5}, {150, 10}, {150, 40}, {100, 100}, {2000, 15}, {2000, 30}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.length << " in " << k.trials);
        std::vector<cpp_int> state(k.length, 0);
        state[0] = 1;
        cpp_int came = 0;
        for (std::size_t t = 0; t < k.trials; ++t) {
            came = came * WheelNumbers + state[k.length - 1] * 18;
            cpp_int miss = 0;
            for (const cpp_int& s : state) {
                miss += s;
            }
            for (std::size_t r = k.length - 1; r >= 1; --r) {
                state[r] = state[r - 1] * 18;
            }
            state[0] = miss * 19;
        }
        expectClose(FairWheel::longestRunAtLeast(k.trials, k.length, 18.0 / 37),
                    quotient(came, power(WheelNumbers, k.trials)));
    }
    // A run over all of 1,100 coups: (18/37)^1100, about 1e-344.
    EXPECT_EQ(FairWheel::longestRunAtLeast(1100, 1100, 18.0 / 37), SmallestNormal);
}

// Chi-square with 36 degrees of freedom has the closed form
// e^(-x/2) sum over i < 18 of (x/2)^i / i!, summed here in long double.
TEST(FairWheelExact, ChiSquareFarInTheTail)
{
    for (const double value : {20.0, 36.0, 60.0, 150.0, 400.0, 1200.0}) {
        SCOPED_TRACE(value);
        const long double half = value / 2;
        long double term = 1;
        long double sum = 1;
        for (int i = 1; i < 18; ++i) {
            term *= half / i;
            sum += term;
        }
        const long double exact = std::exp(-half) * sum;
        EXPECT_NEAR(FairWheel::chiSquareAtLeast(value, 36) / static_cast<double>(exact), 1.0, 1e-9);
    }
    // e^(-1000) (1000)^17 / 17!: about 1e-398.
    EXPECT_EQ(FairWheel::chiSquareAtLeast(2000, 36), SmallestNormal);
}

}  // namespace
}  // namespace tavolix
