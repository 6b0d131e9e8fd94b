// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpanFigures.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "FairWheel.h"
#include "permanence/RouletteTable.h"

namespace tavolix {

namespace {

// Turns the tail of a permanence into the figures a player reads about it, each set beside what a
// fair wheel gives. SpanFigures::of() gathers the wheel numbers from the end, cuts the span out of
// them and counts occurrences and gaps in one pass; the hottest number, chi-square and longest gap
// are then derived from those arrays. FairWheel supplies the means and chances, some of them
// through a cache kept per thread. Simple chances, runs, dozens, columns and sectors are counted
// from the same span, whereas the favourites use their own window of up to 37 coups.
constexpr double N = WheelNumbers;
// Numbers of a simple chance, a dozen or a column.
constexpr double SimpleChanceNumbers = 18;
constexpr double DozenNumbers = 12;

double share(std::size_t coups, double numbers)
{
    // For example, 74 coups and the 18 numbers of a simple chance give 74 * 18 / 37 = 36.
    return static_cast<double>(coups) * numbers / N;
}

// A fair-wheel figure that depends only on the coups of the span and a
// count: a span keeps its length from coup to coup (and the hottest count
// changes seldom), so each is computed once per thread. Bounded, as a long
// evening over its whole length asks for ever new lengths.
template <typename Compute>
double remembered(int figure, std::size_t coups, std::size_t count, Compute compute)
{
    using Key = std::tuple<int, std::size_t, std::size_t>;
    // A static of a template belongs to one instantiation, and each lambda has a type of its own,
    // so each call site fills its own map. The key must name everything `compute` depends on, or a
    // value for other inputs would be returned.
    thread_local std::map<Key, double> values;
    const Key key{figure, coups, count};
    if (const auto it = values.find(key); it != values.end()) {
        return it->second;
    }
    // Emptied before the insertion, so a map never holds more than 4096 values.
    if (values.size() >= 4096) {
        values.clear();
    }
    const double value = compute();
    values.emplace(key, value);
    return value;
}

enum Figure { HottestMean, HottestAtLeast, RunMean };

// The longest stretch of consecutive numbers of `chance`.
std::size_t longestRun(std::span<const Number> numbers, SpanFigures::Chance chance)
{
    std::size_t longest = 0;
    std::size_t current = 0;
    for (const Number n : numbers) {
        // The zero is in no chance and so ends a run too: red, red, 0, red counts 1, 2, 0, 1 for
        // Red, longest 2.
        current = SpanFigures::contains(chance, n) ? current + 1 : 0;
        longest = std::max(longest, current);
    }
    return longest;
}

}  // namespace

bool SpanFigures::contains(Chance chance, Number n)
{
    if (n < 1 || n > HighestNumber) {
        return false;  // the zero belongs to none of them
    }
    switch (chance) {
    case Chance::Red:
        return RouletteTable::isRed(n);
    case Chance::Black:
        return !RouletteTable::isRed(n);
    case Chance::Even:
        return n % 2 == 0;
    case Chance::Odd:
        return n % 2 == 1;
    case Chance::Manque:
        return n <= 18;
    case Chance::Passe:
        return n >= 19;
    }
    return false;
}

SpanFigures SpanFigures::of(std::span<const Number> all, std::size_t span)
{
    // The roulette numbers of the span, and at least the last 37 of them
    // for "Favoriten": taken from the end, so that the figures of the last
    // numbers of a long evening cost no pass over all of it.
    const std::size_t wanted = span == WholeEvening ? all.size() : std::max<std::size_t>(span, WheelNumbers);
    std::vector<Number> numbers;
    numbers.reserve(std::min(all.size(), wanted));
    for (auto it = all.rbegin(); it != all.rend() && numbers.size() < wanted; ++it) {
        if (isWheelNumber(*it)) {
            numbers.push_back(*it);
        }
    }
    std::reverse(numbers.begin(), numbers.end());
    SpanFigures f;
    f.span = span;
    const std::span<const Number> whole(numbers);
    // last() requires a count no larger than the view, so a span longer than the numbers at hand
    // takes them all.
    const std::span<const Number> last =
        span == WholeEvening || span >= whole.size() ? whole : whole.last(span);
    f.coups = last.size();

    for (std::size_t i = 0; i < last.size(); ++i) {
        const auto n = static_cast<std::size_t>(last[i]);
        ++f.counts[n];
        // Later coups overwrite earlier ones, which leaves the coups since the number last came: 0
        // for the newest coup, and 6 for index 30 of 37. A number that did not come keeps an empty
        // gap.
        f.gaps[n] = last.size() - 1 - i;
    }

    const auto came = static_cast<std::size_t>(
        std::count_if(f.counts.begin(), f.counts.end(), [](std::size_t c) { return c > 0; }));
    f.distinct = {came, FairWheel::distinctMean(f.coups), FairWheel::distinctDeviation(f.coups),
                  FairWheel::distinctAtMost(f.coups, came)};

    // An empty span has no highest count or gap, so these figures keep their initial values.
    if (f.coups > 0) {
        f.hottest.count = *std::max_element(f.counts.begin(), f.counts.end());
        for (Number n = 0; n <= HighestNumber; ++n) {
            if (f.counts[static_cast<std::size_t>(n)] == f.hottest.count) {
                f.hottest.numbers.push_back(n);
            }
        }
        if (f.coups <= ExactHottestCoups) {
            const std::size_t coups = f.coups;
            const std::size_t count = f.hottest.count;
            f.hottest.expected =
                remembered(HottestMean, coups, 0, [coups] { return FairWheel::hottestMean(coups); });
            f.hottest.p = remembered(HottestAtLeast, coups, count,
                                     [coups, count] { return FairWheel::hottestAtLeast(coups, count); });
        } else {
            // Seeded with the length of the span, so the same length gives the same shares at
            // every call.
            const std::vector<double> shares = FairWheel::hottestSimulated(f.coups, HottestDraws, f.coups);
            f.hottest.p = 0;
            for (std::size_t m = 0; m < shares.size(); ++m) {
                f.hottest.expected += static_cast<double>(m) * shares[m];
                f.hottest.p += m >= f.hottest.count ? shares[m] : 0.0;
            }
            f.hottest.simulated = HottestDraws;
            // No simulated span reached this count, which shows only that the chance is small; one
            // draw's share stands in for it, flagged by pBelow.
            if (f.hottest.p == 0) {
                f.hottest.p = 1.0 / static_cast<double>(HottestDraws);
                f.hottest.pBelow = true;
            }
        }

        f.chiSquare.value = FairWheel::chiSquare(f.counts);
        f.chiSquare.p = FairWheel::chiSquareAtLeast(f.chiSquare.value, f.chiSquare.freedom);
        f.chiSquare.rough = f.coups < ChiSquareCoups;

        for (Number n = 0; n <= HighestNumber; ++n) {
            if (!f.gaps[static_cast<std::size_t>(n)]) {
                f.longestGap.numbers.push_back(n);
            }
        }
        // Numbers that did not come tie for the longest gap, known only to be at least the whole
        // span. Otherwise every gap is set and can be dereferenced.
        if (!f.longestGap.numbers.empty()) {
            f.longestGap.gap = f.coups;
            f.longestGap.notInSpan = true;
        } else {
            for (const std::optional<std::size_t>& gap : f.gaps) {
                f.longestGap.gap = std::max(f.longestGap.gap, *gap);
            }
            for (Number n = 0; n <= HighestNumber; ++n) {
                // Exactly one number matches here, as two numbers cannot have come last at the
                // same coup.
                if (f.gaps[static_cast<std::size_t>(n)] == f.longestGap.gap) {
                    f.longestGap.numbers.push_back(n);
                }
            }
        }
        f.longestGap.expectedCount = FairWheel::gapCountMean(f.longestGap.gap);
        f.longestGap.pAny = FairWheel::anyGapAtLeast(f.longestGap.gap);
    }

    // "Favoriten" are always those of the last 37 coups.
    const std::span<const Number> last37 = whole.last(std::min<std::size_t>(whole.size(), WheelNumbers));
    std::array<std::size_t, WheelNumbers> recent{};
    for (const Number n : last37) {
        ++recent[static_cast<std::size_t>(n)];
    }
    for (Number n = 0; n <= HighestNumber; ++n) {
        if (recent[static_cast<std::size_t>(n)] >= 2) {
            f.favourites.numbers.push_back(n);
        }
    }
    f.favourites.coups = last37.size();
    f.favourites.expected = FairWheel::favouritesMean(last37.size());

    f.zero = {f.counts[0], share(f.coups, 1)};
    const double hit = SimpleChanceNumbers / N;
    // One mean serves all six chances, since each covers 18 numbers and so has the same hit
    // chance.
    const double meanRun =
        remembered(RunMean, f.coups, 0, [&f, hit] { return FairWheel::longestRunMean(f.coups, hit); });
    for (std::size_t c = 0; c < Chances.size(); ++c) {
        const Chance chance = Chances[c];
        f.chances[c].expected = share(f.coups, SimpleChanceNumbers);
        f.runs[c].longest = longestRun(last, chance);
        f.runs[c].expected = meanRun;
        f.runs[c].p = FairWheel::longestRunAtLeast(f.coups, f.runs[c].longest, hit);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        f.dozens[i].expected = share(f.coups, DozenNumbers);
        f.columns[i].expected = share(f.coups, DozenNumbers);
    }
    for (std::size_t s = 0; s < RouletteWheel::Sectors.size(); ++s) {
        f.sectors[s].expected = share(f.coups, static_cast<double>(RouletteWheel::numbers(RouletteWheel::Sectors[s]).size()));
    }
    for (const Number n : last) {
        for (std::size_t c = 0; c < Chances.size(); ++c) {
            f.chances[c].value += contains(Chances[c], n) ? 1 : 0;
        }
        // The zero has no dozen or column, and 0 - 1 would give a wrong dozen and a negative
        // column index. For the others, 12 falls in dozen 0 and 13 in dozen 1, while 1, 2, 3 and
        // 34 fall in columns 0, 1, 2 and 0.
        if (n >= 1) {
            ++f.dozens[static_cast<std::size_t>((n - 1) / 12)].value;
            ++f.columns[static_cast<std::size_t>((n - 1) % 3)].value;
        }
        for (std::size_t s = 0; s < RouletteWheel::Sectors.size(); ++s) {
            f.sectors[s].value += RouletteWheel::contains(RouletteWheel::Sectors[s], n) ? 1 : 0;
        }
    }
    return f;
}

}  // namespace tavolix
