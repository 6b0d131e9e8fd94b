// SPDX-License-Identifier: GPL-3.0-or-later
#include "FairWheel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include <boost/math/special_functions/gamma.hpp>

#include "permanence/Number.h"

namespace tavolix {

namespace {

constexpr double N = WheelNumbers;

// Below this a chance no longer changes a mean that is summed from it.
constexpr double Negligible = 1e-15;

// A chance that is not nil: one below the smallest normal double is given
// as that, an upper bound, since no double holds it (and a denormal would
// hold few of its digits).
double nonNil(double p)
{
    return std::clamp(p, std::numeric_limits<double>::min(), 1.0);
}

enum class Tail { NoneAbove, SomeAbove };

// `coups` coups spread over the 37 numbers: the chance that none of them
// came more than `count` times (NoneAbove), or that some number did
// (SomeAbove). Each is summed from positive terms, so that a tiny chance
// keeps its digits, which 1 minus the other would lose.
//
// v[t] for the first j numbers: t coups on them, on each with 1/j. The j-th
// number takes k of them with b(k) = C(t, k) (1/j)^k (1 - 1/j)^(t - k), the
// j - 1 before it the rest:
//   none above:  v_j[t] = sum over k <= count of b(k) v_{j-1}[t - k]
//   some above:  v_j[t] = sum over k > count of b(k)
//                       + sum over k <= count of b(k) v_{j-1}[t - k]
// Needs count < coups <= 37 count (the other cases are 0 or 1).
double spread(std::size_t coups, std::size_t count, Tail tail)
{
    const bool above = tail == Tail::SomeAbove;
    // Beyond j * count coups on j numbers some number came more often.
    const double crowded = above ? 1.0 : 0.0;
    std::vector<double> logFactorial(coups + 1, 0.0);
    // 1 / i: the walks below multiply rather than divide.
    std::vector<double> inverse(coups + 2, 0.0);
    for (std::size_t i = 1; i <= coups + 1; ++i) {
        inverse[i] = 1.0 / static_cast<double>(i);
    }
    for (std::size_t i = 1; i <= coups; ++i) {
        logFactorial[i] = logFactorial[i - 1] + std::log(static_cast<double>(i));
    }
    std::vector<double> v(coups + 1, crowded);
    for (std::size_t t = 0; t <= count; ++t) {
        v[t] = 1.0 - crowded;
    }
    std::vector<double> next(coups + 1, crowded);
    std::vector<double> binomial(coups + 1, 0.0);
    for (std::size_t j = 2; j <= WheelNumbers; ++j) {
        const double logHit = std::log(1.0 / static_cast<double>(j));
        const double logMiss = std::log(1.0 - 1.0 / static_cast<double>(j));
        const double hitToMiss = std::exp(logHit - logMiss);
        const double missToHit = 1.0 / hitToMiss;
        // The numbers still to come take at most `count` each, so fewer
        // coups than this on the first j are never asked for.
        const std::size_t rest = (WheelNumbers - j) * count;
        const std::size_t lowest = coups > rest ? coups - rest : 0;
        const std::size_t highest = std::min(coups, j * count);
        std::fill(next.begin(), next.end(), crowded);
        for (std::size_t t = lowest; t <= highest; ++t) {
            // The binomial chances: one exp at the most likely k, the rest
            // by the ratio of neighbours, so that the terms far from it may
            // underflow harmlessly.
            const std::size_t top = std::min(count, t);
            const std::size_t mode = std::min(t, (t + 1) / j);
            binomial[mode] = std::exp(logFactorial[t] - logFactorial[mode] - logFactorial[t - mode]
                                      + static_cast<double>(mode) * logHit
                                      + static_cast<double>(t - mode) * logMiss);
            for (std::size_t k = mode; k > 0; --k) {
                binomial[k - 1] = binomial[k] * static_cast<double>(k) * inverse[t - k + 1] * missToHit;
            }
            std::size_t known = mode;  // binomial[0..known] are set
            for (; known < top; ++known) {
                binomial[known + 1] = binomial[known] * static_cast<double>(t - known) * inverse[known + 1] * hitToMiss;
            }
            double sum = 0;
            for (std::size_t k = 0; k <= top; ++k) {
                sum += binomial[k] * v[t - k];
            }
            if (above) {
                double more = 0;  // the j-th number alone came more than `count` times
                for (std::size_t k = count + 1; k <= known; ++k) {
                    more += binomial[k];
                }
                // Past the mode the terms fall faster than geometrically:
                // once one no longer changes the sum, neither do the rest.
                double term = binomial[known];
                for (std::size_t k = known; k < t; ++k) {
                    term *= static_cast<double>(t - k) * inverse[k + 1] * hitToMiss;
                    more += term;
                    if (term <= 1e-17 * (sum + more)) {
                        break;
                    }
                }
                sum += more;
            }
            next[t] = sum;
        }
        std::swap(v, next);
    }
    return nonNil(v[coups]);
}

// The mean of a count whose chances are p[0], p[1], ...
double meanOf(const std::vector<double>& p)
{
    double mean = 0;
    for (std::size_t d = 0; d < p.size(); ++d) {
        mean += static_cast<double>(d) * p[d];
    }
    return mean;
}

}  // namespace

std::vector<double> FairWheel::distinct(std::size_t coups)
{
    // One coup more: a number that came already (d of 37) or a new one.
    std::vector<double> p(WheelNumbers + 1, 0.0);
    p[0] = 1.0;
    for (std::size_t coup = 0; coup < coups; ++coup) {
        for (std::size_t d = std::min<std::size_t>(coup + 1, WheelNumbers); d >= 1; --d) {
            p[d] = p[d] * (static_cast<double>(d) / N) + p[d - 1] * ((N - static_cast<double>(d - 1)) / N);
        }
        p[0] = 0.0;
    }
    return p;
}

double FairWheel::distinctMean(std::size_t coups)
{
    return meanOf(distinct(coups));
}

double FairWheel::distinctDeviation(std::size_t coups)
{
    // From the one distribution: the mean too, not a second recursion.
    const std::vector<double> p = distinct(coups);
    const double mean = meanOf(p);
    double variance = 0;
    for (std::size_t d = 0; d < p.size(); ++d) {
        variance += (static_cast<double>(d) - mean) * (static_cast<double>(d) - mean) * p[d];
    }
    return std::sqrt(variance);
}

double FairWheel::distinctAtMost(std::size_t coups, std::size_t different)
{
    const std::vector<double> p = distinct(coups);
    double sum = 0;
    for (std::size_t d = 0; d <= std::min<std::size_t>(different, WheelNumbers); ++d) {
        sum += p[d];
    }
    // Nil only for no number at all after a coup.
    return coups > 0 && different == 0 ? 0.0 : nonNil(sum);
}

double FairWheel::hottestAtMost(std::size_t coups, std::size_t count)
{
    if (count >= coups) {
        return 1.0;
    }
    if (count * WheelNumbers < coups) {
        return 0.0;  // some number must have come more often
    }
    return spread(coups, count, Tail::NoneAbove);
}

double FairWheel::hottestAtLeast(std::size_t coups, std::size_t count)
{
    if (count == 0 || (count - 1) * WheelNumbers < coups) {
        return 1.0;  // some number must have come that often
    }
    if (count > coups) {
        return 0.0;
    }
    return spread(coups, count - 1, Tail::SomeAbove);
}

double FairWheel::hottestMean(std::size_t coups)
{
    // E[max] = sum over c >= 1 of P(max >= c); up to the pigeonhole bound
    // each is 1.
    const std::size_t sure = (coups + WheelNumbers - 1) / WheelNumbers;
    double mean = static_cast<double>(sure);
    for (std::size_t c = sure + 1; c <= coups; ++c) {
        const double p = hottestAtLeast(coups, c);
        mean += p;
        if (p < Negligible) {
            break;
        }
    }
    return mean;
}

std::vector<double> FairWheel::hottestSimulated(std::size_t coups, std::size_t draws, std::uint64_t seed)
{
    std::vector<double> shares(coups + 1, 0.0);
    if (draws == 0) {
        return shares;
    }
    std::mt19937_64 random(seed);
    for (std::size_t draw = 0; draw < draws; ++draw) {
        // The 37 counts one after the other: each number takes its binomial
        // share of the coups the numbers before it left.
        std::uint64_t left = coups;
        std::uint64_t highest = 0;
        for (int number = 0; number < WheelNumbers - 1 && left > 0; ++number) {
            std::binomial_distribution<std::uint64_t> take(left, 1.0 / static_cast<double>(WheelNumbers - number));
            const std::uint64_t count = take(random);
            highest = std::max(highest, count);
            left -= count;
        }
        highest = std::max(highest, left);
        shares[highest] += 1.0;
    }
    for (double& share : shares) {
        share /= static_cast<double>(draws);
    }
    return shares;
}

double FairWheel::gapCountMean(std::size_t gap)
{
    return N * std::pow((N - 1) / N, static_cast<double>(gap));
}

double FairWheel::anyGapAtLeast(std::size_t gap)
{
    if (gap < WheelNumbers) {
        return 1.0;
    }
    // Fewer than 37 different numbers in the last `gap` coups, from the
    // chances of each such count.
    const std::vector<double> p = distinct(gap);
    double sum = 0;
    for (std::size_t d = 0; d < WheelNumbers; ++d) {
        sum += p[d];
    }
    return nonNil(sum);
}

double FairWheel::favouritesMean(std::size_t coups)
{
    if (coups < 2) {
        return 0.0;
    }
    const double n = static_cast<double>(coups);
    const double none = std::pow((N - 1) / N, n);
    const double once = n / N * std::pow((N - 1) / N, n - 1);
    return N * (1.0 - none - once);
}

double FairWheel::chiSquare(std::span<const std::size_t, WheelNumbers> counts)
{
    double coups = 0;
    for (const std::size_t c : counts) {
        coups += static_cast<double>(c);
    }
    if (coups == 0) {
        return 0.0;
    }
    const double expected = coups / N;
    double value = 0;
    for (const std::size_t c : counts) {
        const double d = static_cast<double>(c) - expected;
        value += d * d / expected;
    }
    return value;
}

double FairWheel::chiSquareAtLeast(double value, int freedom)
{
    if (!(value > 0.0) || freedom < 1) {
        return 1.0;
    }
    if (!std::isfinite(value)) {
        return 0.0;
    }
    return nonNil(boost::math::gamma_q(freedom / 2.0, value / 2.0));
}

double FairWheel::longestRunAtLeast(std::size_t trials, std::size_t length, double hit)
{
    if (length == 0) {
        return 1.0;
    }
    if (length > trials) {
        return 0.0;
    }
    // state[r] for r < length: no run of `length` yet, and the run in
    // progress has r hits; state[length]: a run of `length` came. A coup
    // moves it by one matrix: a miss to 0, a hit from r to r + 1. The
    // chance is the mass that came, summed as it comes, so that a tiny
    // chance keeps its digits (1 minus the rest would lose them). Over a
    // long span the matrix is raised to the power of the coups by squaring
    // (length^3 log trials, not length * trials).
    if (trials <= 8 * length * length) {
        std::vector<double> state(length, 0.0);
        state[0] = 1.0;
        double came = 0;
        for (std::size_t t = 0; t < trials; ++t) {
            came += state[length - 1] * hit;
            double miss = 0;
            for (const double p : state) {
                miss += p;
            }
            miss *= 1.0 - hit;
            for (std::size_t r = length - 1; r >= 1; --r) {
                state[r] = state[r - 1] * hit;
            }
            state[0] = miss;
        }
        return hit > 0 ? nonNil(came) : 0.0;
    }
    const std::size_t n = length + 1;
    using Matrix = std::vector<double>;  // n x n, row by row
    const auto times = [n](const Matrix& a, const Matrix& b) {
        Matrix c(n * n, 0.0);
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t k = 0; k < n; ++k) {
                const double aik = a[i * n + k];
                if (aik == 0.0) {
                    continue;
                }
                for (std::size_t j = 0; j < n; ++j) {
                    c[i * n + j] += aik * b[k * n + j];
                }
            }
        }
        return c;
    };
    Matrix step(n * n, 0.0);
    for (std::size_t r = 0; r < length; ++r) {
        step[r] = 1.0 - hit;                // row 0: a miss from any state still short
        step[(r + 1) * n + r] = hit;        // a hit: one longer, or the run came
    }
    step[length * n + length] = 1.0;        // a run that came stays come
    Matrix power(n * n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        power[i * n + i] = 1.0;
    }
    for (std::size_t left = trials; left > 0; left >>= 1U) {
        if ((left & 1U) != 0) {
            power = times(power, step);
        }
        if (left > 1) {
            step = times(step, step);
        }
    }
    return hit > 0 ? nonNil(power[length * n]) : 0.0;  // from the start state 0 to "came"
}

double FairWheel::longestRunMean(std::size_t trials, double hit)
{
    double mean = 0;
    for (std::size_t length = 1; length <= trials; ++length) {
        const double p = longestRunAtLeast(trials, length, hit);
        mean += p;
        if (p < Negligible) {
            break;
        }
    }
    return mean;
}

}  // namespace tavolix
