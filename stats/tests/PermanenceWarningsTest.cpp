// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "permanence/PermanenceText.h"
#include "stats/PermanenceWarnings.h"

using namespace tavolix;
using Kind = PermanenceWarning::Kind;

namespace {

// A given seed and count give the same numbers on each run, and a longer list with the same seed
// begins with the shorter one. Only the generator's output is fixed by the C++ standard; how the
// distribution maps it to 0..HighestNumber is left to the library, so another standard library may
// deal other numbers.
std::vector<Number> fairNumbers(std::size_t count, unsigned seed)
{
    std::mt19937 wheel(seed);
    std::uniform_int_distribution<Number> number(0, HighestNumber);
    std::vector<Number> numbers(count);
    for (Number& n : numbers) {
        n = number(wheel);
    }
    return numbers;
}

std::vector<PermanenceWarning> warningsOf(const std::string& file)
{
    std::ifstream in(std::string(TAVOLIX_PERMANENCE_DIR) + "/" + file, std::ios::binary);
    std::stringstream bytes;
    // A file that does not open leaves the text empty rather than raising an error, so the caller
    // gets the warnings of an empty permanence.
    bytes << in.rdbuf();
    return PermanenceWarnings::of(PermanenceText::read(bytes.str()).sessions);
}

TEST(PermanenceWarnings, NoneForAFairPermanenceOnManyLines)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        PermanenceSession session;
        session.numbers = fairNumbers(20000, seed);
        // Only breaks after the first line are entered: 25, 50, up to 19975, which makes 799. They
        // fall without regard to the numbers, so a repeat across one has the fair chance of 1/37,
        // about 22 in all.
        for (std::size_t i = 25; i < session.numbers.size(); i += 25) {
            session.lineStarts.push_back(i);
        }
        EXPECT_TRUE(PermanenceWarnings::of({session}).empty()) << "seed " << seed;
    }
}

TEST(PermanenceWarnings, OverlapWithinASessionAndAcrossSessions)
{
    PermanenceSession first;
    first.numbers = fairNumbers(300, 7);
    // A scraped page of 20 numbers read twice.
    first.numbers.insert(first.numbers.begin() + 120, first.numbers.begin() + 100, first.numbers.begin() + 120);
    PermanenceSession second;
    // An overlap across sessions is reported on the later one, at its own position 0, and not
    // where the nine numbers stood in the first.
    second.numbers.assign(first.numbers.end() - 9, first.numbers.end());
    const std::vector<Number> more = fairNumbers(100, 8);
    second.numbers.insert(second.numbers.end(), more.begin(), more.end());

    const std::vector<PermanenceWarning> warnings = PermanenceWarnings::of({first, second});
    ASSERT_EQ(warnings.size(), 2U);
    EXPECT_EQ(warnings[0].kind, Kind::Overlap);
    EXPECT_EQ(warnings[0].session, 0U);
    EXPECT_EQ(warnings[0].position, 120U);
    EXPECT_EQ(warnings[0].length, 20U);
    EXPECT_EQ(warnings[1].kind, Kind::Overlap);
    EXPECT_EQ(warnings[1].session, 1U);
    EXPECT_EQ(warnings[1].position, 0U);
    EXPECT_EQ(warnings[1].length, 9U);
}

// The overlaps of one session by the plain search: at each lag, from the
// start, a stretch equal to the stretch after it, then past that copy; the
// shortest kept at each place, at most MaxOverlaps.
std::vector<std::pair<std::size_t, std::size_t>> plainOverlaps(const std::vector<Number>& numbers)
{
    std::vector<std::pair<std::size_t, std::size_t>> found;
    const std::size_t n = numbers.size();
    // Both copies must fit, hence twice the lag against n.
    for (std::size_t lag = PermanenceWarnings::MinOverlap; lag <= PermanenceWarnings::MaxOverlap && 2 * lag <= n;
         ++lag) {
        for (std::size_t j = 0; j + 2 * lag <= n; ++j) {
            if (std::equal(numbers.begin() + j, numbers.begin() + j + lag, numbers.begin() + j + lag)) {
                // The place kept is where the second copy begins; the lag is also its length.
                found.emplace_back(j + lag, lag);
                // This leaves only the inner loop. Each longer lag can still add one find before
                // it stops again, so the list may grow past MaxOverlaps and is cut once more
                // below.
                if (found.size() >= PermanenceWarnings::MaxOverlaps) {
                    break;
                }
                // With the loop's own step this goes on at the copy itself, so a page read three
                // times gives two finds: for lag 8 from place 0, copies at 8 and at 16.
                j += lag - 1;
            }
        }
    }
    // Pairs sort by place, then by length, which puts the shortest first at each place.
    std::sort(found.begin(), found.end());
    std::vector<std::pair<std::size_t, std::size_t>> kept;
    for (std::size_t i = 0; i < found.size() && kept.size() < PermanenceWarnings::MaxOverlaps; ++i) {
        // The comparison is with the find just before in sorted order, whether that was kept or
        // not. After (8, 8), a find (10, 10) is dropped as 10 < 16, and (17, 8) is dropped too,
        // since 17 < 20.
        if (i == 0 || found[i].first >= found[i - 1].first + found[i - 1].second) {
            kept.push_back(found[i]);
        }
    }
    return kept;
}

TEST(PermanenceWarnings, OverlapsAsThePlainSearchFindsThem)
{
    std::vector<std::vector<Number>> cases;
    std::mt19937 random(11);
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::vector<Number> numbers = fairNumbers(200 + 40 * seed, seed);
        // Pages read twice, 6 to 70 numbers long, a few of them.
        for (int page = 0; page < static_cast<int>(seed % 5); ++page) {
            const std::size_t length = 6 + random() % 65;
            // The page ends before the last number: at + length is always less than the size,
            // which is at least 240 here.
            const std::size_t at = random() % (numbers.size() - length);
            numbers.insert(numbers.begin() + static_cast<std::ptrdiff_t>(at + length),
                           numbers.begin() + static_cast<std::ptrdiff_t>(at),
                           numbers.begin() + static_cast<std::ptrdiff_t>(at + length));
        }
        cases.push_back(numbers);
    }
    // Runs of one number, short periods, a period of exactly 64, and more
    // overlaps than are named.
    for (const std::size_t period : {1U, 3U, 8U, 10U, 64U, 65U}) {
        const std::vector<Number> page = fairNumbers(period, static_cast<unsigned>(period));
        std::vector<Number> numbers = fairNumbers(50, 99);
        // A short page also repeats at the multiples of its period: 3 numbers dealt 30 times match
        // at lag 9, and a single number at every lag.
        for (int i = 0; i < 30; ++i) {
            numbers.insert(numbers.end(), page.begin(), page.end());
        }
        cases.push_back(numbers);
    }
    // Two copies of the shortest overlap, eight numbers, need 16, so 15 must give none.
    cases.push_back(fairNumbers(15, 5));
    // Long sessions, searched in blocks of 4096 places: copies whose first
    // eight numbers reach across a block's edge, or whose two halves lie on
    // either side of it, and a last block of three numbers.
    for (const std::size_t before : {4U, 30U}) {
        std::vector<Number> numbers = fairNumbers(13000, static_cast<unsigned>(before));
        for (const std::size_t edge : {4096U, 8192U}) {
            const std::size_t length = before == 4 ? 20 : 2 * before;
            // For 4 before the edge at 4096 the page is 4092 to 4111, and its first eight numbers
            // end at 4099. For 30 it is 4066 to 4125, split evenly at the edge.
            const std::size_t at = edge - before;
            numbers.insert(numbers.begin() + static_cast<std::ptrdiff_t>(at + length),
                           numbers.begin() + static_cast<std::ptrdiff_t>(at),
                           numbers.begin() + static_cast<std::ptrdiff_t>(at + length));
        }
        // This only shortens the list, to 12282. The nine numbers added next bring it to 12291,
        // three past the edge at 12288, so the last copy crosses that edge as well.
        numbers.resize(3 * 4096 + 3 - 9);
        numbers.insert(numbers.end(), numbers.end() - 9, numbers.end());
        cases.push_back(numbers);
    }
    for (const std::vector<Number>& numbers : cases) {
        PermanenceSession session;
        session.numbers = numbers;
        std::vector<std::pair<std::size_t, std::size_t>> overlaps;
        for (const PermanenceWarning& w : PermanenceWarnings::of({session})) {
            // Runs and short periods also upset the counts of the numbers, so warnings of other
            // kinds may stand beside the overlaps.
            if (w.kind == Kind::Overlap) {
                overlaps.emplace_back(w.position, w.length);
            }
        }
        // Order counts here: the warnings must come by ascending place, as the plain search sorts
        // them.
        EXPECT_EQ(overlaps, plainOverlaps(numbers)) << numbers.size() << " numbers";
    }
}

std::vector<std::pair<std::size_t, std::size_t>> overlapsOf(const std::vector<PermanenceSession>& sessions)
{
    std::vector<std::pair<std::size_t, std::size_t>> overlaps;
    for (const PermanenceWarning& w : PermanenceWarnings::of(sessions)) {
        if (w.kind == Kind::Overlap) {
            overlaps.emplace_back(w.position, w.length);
        }
    }
    return overlaps;
}

// A "Reset" the player typed between two runs of the same numbers neither
// makes a copy longer nor breaks one: overlaps are counted in numbers, and
// so is where they begin.
TEST(PermanenceWarnings, OverlapsCountNumbersNotResets)
{
    EXPECT_TRUE(overlapsOf(PermanenceText::read("1 2 3 4 5 6 7 R 1 2 3 4 5 6 7 R 9").sessions).empty());
    // The second copy stands at index 9 with the mark counted, but is reported at 8.
    EXPECT_EQ(overlapsOf(PermanenceText::read("1 2 3 4 5 6 7 8 R 1 2 3 4 5 6 7 8 R 9").sessions),
              (std::vector<std::pair<std::size_t, std::size_t>>{{8, 8}}));

    std::mt19937 random(23);
    constexpr Number R = PermanenceText::ResetMark;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        PermanenceSession plain;
        plain.numbers = fairNumbers(300, seed);
        const std::size_t length = 8 + random() % 20;
        const std::size_t at = random() % 200;
        plain.numbers.insert(plain.numbers.begin() + static_cast<std::ptrdiff_t>(at + length),
                             plain.numbers.begin() + static_cast<std::ptrdiff_t>(at),
                             plain.numbers.begin() + static_cast<std::ptrdiff_t>(at + length));
        PermanenceSession next;
        next.numbers.assign(plain.numbers.end() - 9, plain.numbers.end());
        next.numbers.push_back(static_cast<Number>(seed));
        // Resets strewn through both, one of them within the copy.
        PermanenceSession withResets = plain;
        // Each mark shifts those after it. The last place is measured on the plain list, so after
        // three insertions seven numbers follow it, and it splits the nine that the next session
        // repeats.
        for (const std::size_t place : {at + length + 3, std::size_t{0}, std::size_t{50}, plain.numbers.size() - 4}) {
            withResets.numbers.insert(withResets.numbers.begin() + static_cast<std::ptrdiff_t>(place), R);
        }
        PermanenceSession nextWithResets = next;
        nextWithResets.numbers.insert(nextWithResets.numbers.begin(), R);
        // This mark comes after four of the nine repeated numbers, while the one in the first
        // session comes after two, so the marks do not line up.
        nextWithResets.numbers.insert(nextWithResets.numbers.begin() + 5, R);
        const auto expected = overlapsOf({plain, next});
        // Two empty lists would agree and prove nothing.
        ASSERT_FALSE(expected.empty()) << "seed " << seed;
        EXPECT_EQ(overlapsOf({withResets, nextWithResets}), expected) << "seed " << seed;
    }
}

TEST(PermanenceWarnings, ZeroShareAndChiSquare)
{
    PermanenceSession zeros;
    zeros.numbers = fairNumbers(3700, 3);
    for (std::size_t i = 0; i < 3700; i += 20) {
        zeros.numbers[i] = 0;  // about 285 zeros against 100
    }
    const std::vector<PermanenceWarning> warnings = PermanenceWarnings::of({zeros});
    ASSERT_EQ(warnings.size(), 2U);
    EXPECT_EQ(warnings[0].kind, Kind::ZeroShare);
    EXPECT_EQ(warnings[0].of, 3700U);
    EXPECT_DOUBLE_EQ(warnings[0].expected, 100.0);
    EXPECT_LT(warnings[0].p, 1e-12);
    EXPECT_EQ(warnings[1].kind, Kind::ChiSquare);
    // 185 places are set to zero and the other 3515 bring about 95 more. Zero alone then adds
    // about (280 - 100)^2 / 100 = 324.
    EXPECT_GT(warnings[1].value, 300.0);

    PermanenceSession none;  // no zero at all in 1,000 coups: as telling
    none.numbers = fairNumbers(1000, 4);
    // On a fair wheel 1,000 coups without a zero have a chance of (36/37)^1000, about 1.3e-12. The
    // number 1 now comes about twice as often as it should, so a chi-square warning may follow;
    // only the first is checked.
    std::replace(none.numbers.begin(), none.numbers.end(), 0, 1);
    const std::vector<PermanenceWarning> noZero = PermanenceWarnings::of({none});
    ASSERT_FALSE(noZero.empty());
    EXPECT_EQ(noZero[0].kind, Kind::ZeroShare);
    EXPECT_EQ(noZero[0].count, 0U);
}

TEST(PermanenceWarnings, FindWhatTheRealArchivesHold)
{
    // This one file stands for the whole folder: if it opens, the other archive is expected too.
    std::ifstream probe(std::string(TAVOLIX_PERMANENCE_DIR) + "/wiesbaden_t6.txt");
    if (!probe) {
        GTEST_SKIP() << "no real permanences beside the project";
    }
    // The scraped online table: its last 12 numbers repeat the 12 before.
    const std::vector<PermanenceWarning> live = warningsOf("online_live_1.txt");
    ASSERT_EQ(live.size(), 1U);
    EXPECT_EQ(live[0].kind, Kind::Overlap);
    // The list thus holds 512 numbers, the first copy being 488 to 499.
    EXPECT_EQ(live[0].position, 500U);
    EXPECT_EQ(live[0].length, 12U);
    // Table 6: the same number across a line break in 3.45 % of them.
    const std::vector<PermanenceWarning> t6 = warningsOf("wiesbaden_t6.txt");
    // The archive may give other warnings as well, so the kind is searched for rather than taken
    // by its place.
    const auto repeats = std::find_if(t6.begin(), t6.end(), [](const PermanenceWarning& w) {
        return w.kind == Kind::LineBreakRepeats;
    });
    ASSERT_NE(repeats, t6.end());
    // A fair wheel repeats across a break in 1/37 of them, 2.70 %, well outside this tolerance.
    EXPECT_NEAR(static_cast<double>(repeats->count) / static_cast<double>(repeats->of), 0.0345, 0.0005);
    EXPECT_LT(repeats->p, PermanenceWarnings::Rare);
}

}  // namespace
