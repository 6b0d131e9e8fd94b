// SPDX-License-Identifier: GPL-3.0-or-later
#include "PermanenceWarnings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

#include <boost/math/distributions/binomial.hpp>

#include "FairWheel.h"

namespace tavolix {

namespace {

using Kind = PermanenceWarning::Kind;

constexpr double One = 1.0 / WheelNumbers;

// P(X >= k) for X binomial with n trials and chance p.
double atLeast(std::size_t k, std::size_t n, double p)
{
    if (k == 0) {
        return 1.0;
    }
    if (k > n) {
        return 0.0;
    }
    const boost::math::binomial_distribution<double> binomial(static_cast<double>(n), p);
    return boost::math::cdf(boost::math::complement(binomial, static_cast<double>(k - 1)));
}

double atMost(std::size_t k, std::size_t n, double p)
{
    const boost::math::binomial_distribution<double> binomial(static_cast<double>(n), p);
    return boost::math::cdf(binomial, static_cast<double>(std::min(k, n)));
}

// Stretches that repeat right after themselves, up to `limit` of them: at
// each lag from MinOverlap to MaxOverlap, from the start, a stretch of `lag`
// numbers equal to the `lag` numbers after it, and then past that copy.
void overlapsWithin(const std::vector<Number>& numbers, std::size_t session, std::vector<PermanenceWarning>& out,
                    std::size_t limit)
{
    constexpr std::size_t Min = PermanenceWarnings::MinOverlap;
    constexpr std::size_t Max = PermanenceWarnings::MaxOverlap;
    static_assert(Max == 64, "one bit per lag in a word");
    const std::size_t n = numbers.size();
    if (n < 2 * Min) {
        return;
    }
    // Bit k - 1 of a word for place j: numbers[j] comes again k places
    // later (k = 1 to 64). One pass from the end, with each number's own
    // word of where it came last, moved along to the place at hand; a block
    // of places at a time (from a multiple of Block), so that a long file
    // needs no word per number.
    // The places whose Min numbers all come again at one lag (the AND of
    // eight words: three halvings) are the candidates, with that AND.
    constexpr std::size_t Block = 4096;
    constexpr std::size_t After = Min - 1;  // words past a block that its AND reads
    constexpr std::uint64_t Lags = ~((std::uint64_t{1} << (Min - 1)) - 1);  // k = Min to 64
    const std::size_t starts = n - Min + 1;
    std::vector<std::uint64_t> words(Block + After);
    std::array<std::uint64_t, After> next{};  // the first words of the block after, as they came
    std::array<std::uint64_t, 64> comesAgain{};
    std::array<std::size_t, 64> lastSeen{};
    std::array<bool, 64> seen{};
    std::vector<std::pair<std::size_t, std::uint64_t>> candidates;  // place, AND of its eight words
    for (std::size_t high = n; high > 0;) {
        const std::size_t low = (high - 1) / Block * Block;
        const std::size_t length = high - low;
        for (std::size_t j = high; j-- > low;) {
            const auto v = static_cast<std::size_t>(numbers[j]) & 63U;
            std::uint64_t word = 0;
            if (seen[v] && lastSeen[v] - j <= Max) {
                const std::size_t d = lastSeen[v] - j;
                word = (d < 64 ? comesAgain[v] << d : 0) | (std::uint64_t{1} << (d - 1));
            }
            words[j - low] = word;
            comesAgain[v] = word;
            lastSeen[v] = j;
            seen[v] = true;
        }
        // Past the end of the numbers, no word: no candidate reads one.
        std::copy(next.begin(), next.end(), words.begin() + static_cast<std::ptrdiff_t>(length));
        std::copy_n(words.begin(), std::min(After, length), next.begin());
        for (std::size_t step = 1; step < Min; step *= 2) {
            for (std::size_t i = 0; i + step < length + After; ++i) {
                words[i] &= words[i + step];
            }
        }
        for (std::size_t i = 0; i < length && low + i < starts; ++i) {
            if ((words[i] & Lags) != 0) {
                candidates.emplace_back(low + i, words[i]);
            }
        }
        high = low;
    }
    std::sort(candidates.begin(), candidates.end());
    std::vector<std::pair<std::size_t, std::size_t>> found;  // second copy's start, length
    for (std::size_t lag = Min; lag <= Max && 2 * lag <= n && !candidates.empty(); ++lag) {
        const std::size_t end = n - 2 * lag + 1;  // the first copy starts before here
        std::size_t past = 0;
        for (const auto& [j, word] : candidates) {
            if (j >= end) {
                break;
            }
            if (j < past || ((word >> (lag - 1)) & 1U) == 0) {
                continue;
            }
            if (std::equal(numbers.begin() + static_cast<std::ptrdiff_t>(j + Min),
                           numbers.begin() + static_cast<std::ptrdiff_t>(j + lag),
                           numbers.begin() + static_cast<std::ptrdiff_t>(j + lag + Min))) {
                found.emplace_back(j + lag, lag);
                if (found.size() >= limit) {
                    break;
                }
                past = j + lag;  // past this copy
            }
        }
    }
    // A longer period found again at a multiple of its length is the same
    // overlap: keep the shortest at each place.
    std::sort(found.begin(), found.end());
    for (std::size_t i = 0; i < found.size() && out.size() < limit; ++i) {
        if (i > 0 && found[i].first < found[i - 1].first + found[i - 1].second) {
            continue;
        }
        PermanenceWarning w;
        w.kind = Kind::Overlap;
        w.session = session;
        w.position = found[i].first;
        w.length = found[i].second;
        out.push_back(w);
    }
}

// The numbers of a session without its resets: an overlap is of numbers,
// and a reset among them neither breaks nor lengthens it. `scratch` holds
// them where there are resets to leave out.
const std::vector<Number>& withoutResets(const std::vector<Number>& numbers, std::vector<Number>& scratch)
{
    if (std::all_of(numbers.begin(), numbers.end(), [](Number n) { return isWheelNumber(n); })) {
        return numbers;
    }
    scratch.clear();
    std::copy_if(numbers.begin(), numbers.end(), std::back_inserter(scratch),
                 [](Number n) { return isWheelNumber(n); });
    return scratch;
}

}  // namespace

std::vector<PermanenceWarning> PermanenceWarnings::of(const std::vector<PermanenceSession>& sessions)
{
    std::vector<PermanenceWarning> warnings;
    std::vector<PermanenceWarning> overlaps;
    std::array<std::size_t, WheelNumbers> counts{};
    std::size_t total = 0;
    std::size_t breaks = 0;
    std::size_t repeats = 0;
    std::vector<Number> scratch;
    std::vector<Number> nextScratch;
    for (std::size_t s = 0; s < sessions.size(); ++s) {
        const std::vector<Number>& numbers = sessions[s].numbers;
        const std::size_t before = total;
        for (const Number n : numbers) {
            if (isWheelNumber(n)) {
                ++counts[static_cast<std::size_t>(n)];
                ++total;
            }
        }
        const std::vector<Number>& wheel = total - before == numbers.size() ? numbers : withoutResets(numbers, scratch);
        for (const std::size_t start : sessions[s].lineStarts) {
            if (start > 0 && start < numbers.size() && isWheelNumber(numbers[start]) &&
                isWheelNumber(numbers[start - 1])) {
                ++breaks;
                repeats += numbers[start] == numbers[start - 1] ? 1 : 0;
            }
        }
        if (overlaps.size() < MaxOverlaps) {
            overlapsWithin(wheel, s, overlaps, MaxOverlaps);
        }
        // The next session begins with the end of this one.
        if (s + 1 < sessions.size() && overlaps.size() < MaxOverlaps) {
            const std::vector<Number>& next = withoutResets(sessions[s + 1].numbers, nextScratch);
            std::size_t longest = 0;
            for (std::size_t k = MinOverlap; k <= std::min(wheel.size(), next.size()); ++k) {
                if (std::equal(wheel.end() - static_cast<std::ptrdiff_t>(k), wheel.end(), next.begin())) {
                    longest = k;
                }
            }
            if (longest > 0) {
                PermanenceWarning w;
                w.kind = Kind::Overlap;
                w.session = s + 1;
                w.position = 0;
                w.length = longest;
                overlaps.push_back(w);
            }
        }
    }
    warnings.insert(warnings.end(), overlaps.begin(), overlaps.end());

    if (breaks > 0) {
        const double p = atLeast(repeats, breaks, One);
        if (p < Rare) {
            PermanenceWarning w;
            w.kind = Kind::LineBreakRepeats;
            w.count = repeats;
            w.of = breaks;
            w.expected = static_cast<double>(breaks) * One;
            w.p = p;
            warnings.push_back(w);
        }
    }
    if (total > 0) {
        // Two-sided: too few zeros are as telling as too many.
        const double p = std::min(1.0, 2 * std::min(atLeast(counts[0], total, One), atMost(counts[0], total, One)));
        if (p < Rare) {
            PermanenceWarning w;
            w.kind = Kind::ZeroShare;
            w.count = counts[0];
            w.of = total;
            w.expected = static_cast<double>(total) * One;
            w.p = p;
            warnings.push_back(w);
        }
    }
    // Only where the chi-square distribution holds: 5 expected per number.
    if (total >= 5 * WheelNumbers) {
        const double chi = FairWheel::chiSquare(counts);
        // Below a double's range the chance is only bounded: 0 here, as the
        // other chances of these warnings are.
        const double bounded = FairWheel::chiSquareAtLeast(chi, WheelNumbers - 1);
        const double p = FairWheel::belowRange(bounded) ? 0.0 : bounded;
        if (p < Rare) {
            PermanenceWarning w;
            w.kind = Kind::ChiSquare;
            w.value = chi;
            w.of = total;
            w.p = p;
            warnings.push_back(w);
        }
    }
    return warnings;
}

}  // namespace tavolix
