/*
 * Checks when the system bets on the last five, six or seven numbers, what board, bet table and
 * stake then show, and how the stop rules cut a run short. An entered number shifts the row: it
 * lands in slots 0 and 1 and older ones move up, so five coups fill slots 0 to 5. The signals are
 * worked out from that row, and the highest one set decides how many numbers are bet. A stop rule
 * empties slot 5, and the shift carries the gap to slot 6, where it blocks signals 6 and 7 but not
 * 5.
 */
#include <gtest/gtest.h>

#include <random>

#include "TestSupport.h"
#include "system/StopRules.h"

namespace tavolix {
namespace {

using test::cellTexts;
using test::marked;
using test::play;
using test::slots;
using test::startedGame;
using Numbers = std::vector<Number>;

// The signals by their definition: every slot of a row filled, every listed
// pair different. Written independently of the bit arithmetic of the engine.
RunSignals referenceSignals(const Permanence& p)
{
    const auto filled = [&](int upTo) {
        for (int k = 0; k <= upTo; ++k) {
            if (p.slot(k) == KeineZahl) {
                return false;
            }
        }
        return true;
    };
    // Pairwise different among slots 0 and 2..last, except the pair of the
    // two oldest when skipOldestPair.
    const auto different = [&](int last, bool skipOldestPair) {
        // Slot 1 is left out because after a shift it repeats slot 0; comparing the two would keep
        // all signals off.
        std::vector<int> row{0};
        for (int k = 2; k <= last; ++k) {
            row.push_back(k);
        }
        for (std::size_t i = 0; i < row.size(); ++i) {
            for (std::size_t j = i + 1; j < row.size(); ++j) {
                // With last = 6 this skips only slots 5 against 6; slot 6 is still compared with
                // slots 0 and 2 to 4.
                if (skipOldestPair && row[i] == last - 1 && row[j] == last) {
                    continue;
                }
                if (p.slot(row[i]) == p.slot(row[j])) {
                    return false;
                }
            }
        }
        return true;
    };
    RunSignals s;
    // Signals look one slot past those that must be filled. That slot may be empty, since
    // KeineZahl equals no filled slot, so five numbers are enough for signal 5.
    s.Satzsignal5 = filled(5) && different(6, true);
    s.Satzsignal6 = filled(6) && different(7, true);
    s.Satzsignal7 = filled(7) && different(8, false);
    return s;
}

TEST(RunSignals, Cases)
{
    struct Case {
        Numbers entered;
        int s5, s6, s7;
    };
    // Numbers are entered oldest first: 8, 1, 2, 3, 8, 5 gives the row 5, 5, 8, 3, 2, 1, 8 from
    // slot 0 on.
    const Case cases[] = {
        {{1, 2, 3, 4}, 0, 0, 0},                 // slot 5 still empty
        {{4, 19, 21, 2, 25}, 1, 0, 0},
        {{4, 19, 21, 2, 25, 7}, 1, 1, 0},
        {{4, 19, 21, 2, 25, 7, 8}, 1, 1, 1},
        {{4, 19, 21, 4, 25}, 0, 0, 0},           // a repeat among the five
        {{8, 1, 2, 3, 8, 5}, 0, 0, 0},           // slot 2 equals slot 6
        {{7, 7, 12, 30, 4, 19}, 1, 0, 0},        // slots 5 and 6 not compared for signal 5
        {{9, 9, 1, 2, 3, 4, 5}, 1, 1, 0},        // slots 6 and 7 not compared for signal 6
        {{6, 6, 1, 2, 3, 4, 5, 10}, 1, 1, 0},    // slot 8 repeats slot 7
    };
    for (const Case& c : cases) {
        Game game = startedGame();
        for (const Number n : c.entered) {
            game.playNumber(n);
        }
        const RunSignals& s = game.signals();
        EXPECT_EQ(s.Satzsignal5, c.s5) << ::testing::PrintToString(c.entered);
        EXPECT_EQ(s.Satzsignal6, c.s6) << ::testing::PrintToString(c.entered);
        EXPECT_EQ(s.Satzsignal7, c.s7) << ::testing::PrintToString(c.entered);
    }
}

TEST(RunSignals, AgreeWithTheDefinitionOnAnyHistory)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> value(0, 37);  // 37: an empty slot
    std::uniform_int_distribution<int> small(0, 9);   // many repeats
    for (int round = 0; round < 200000; ++round) {
        Permanence p;
        const bool crowded = round % 2 == 0;
        // The definition reads no further than slot 8.
        for (int k = 0; k < 9; ++k) {
            const int v = crowded ? small(random) : value(random);
            // In crowded rounds a 9 becomes an empty slot, which leaves the numbers 0 to 8 for
            // nine slots.
            p.setSlot(k, v == 9 && crowded ? KeineZahl : v);
        }
        // Crowded rounds alternate, so every third round hits both kinds. The other rounds leave
        // slot 1 unrelated to slot 0, which shows up any comparison that wrongly uses it.
        if (round % 3 == 0) {
            p.setSlot(1, p.slot(0));  // as after the shift
        }
        RunSignals s;
        s.vergleichDer7Zahlen(p);
        const RunSignals expected = referenceSignals(p);
        ASSERT_EQ(s, expected) << "round " << round;
    }
}

TEST(BetPanel, CellsAndMarks)
{
    struct Case {
        Numbers entered;
        std::vector<std::string> cells;
        Numbers marks;
    };
    // Cells run from the newest number to the oldest, marks in ascending order.
    const Case cases[] = {
        {{1, 2, 3}, {"--", "--", "--", "--", "--", "--", "--"}, {}},
        {{4, 19, 21, 2, 25}, {"25", "2", "21", "19", "4", "--", "--"}, {2, 4, 19, 21, 25}},
        {{4, 19, 21, 2, 25, 7, 8}, {"8", "7", "25", "2", "21", "19", "4"}, {2, 4, 7, 8, 19, 21, 25}},
        {{4, 19, 0, 2, 25}, {"25", "2", "0", "19", "4", "--", "--"}, {0, 2, 4, 19, 25}},
    };
    for (const Case& c : cases) {
        Game game = startedGame();
        for (const Number n : c.entered) {
            game.playNumber(n);
        }
        EXPECT_EQ(cellTexts(game), c.cells) << ::testing::PrintToString(c.entered);
        EXPECT_EQ(marked(game), c.marks) << ::testing::PrintToString(c.entered);
        // The bet table and the stake describe the same bet as the board.
        EXPECT_EQ(game.betTable().numbers(), game.betPanel().marks());
        EXPECT_EQ(game.betTable().EinsatzCoup(), static_cast<std::int32_t>(c.marks.size()));
        EXPECT_EQ(game.betTable().stakeDisplay(), static_cast<std::int32_t>(c.marks.size()));
        for (Number n = 0; n <= HighestNumber; ++n) {
            const bool bet = std::find(c.marks.begin(), c.marks.end(), n) != c.marks.end();
            // An entry holds its own number when bet, so 0 at entry 0 is a bet and only KeineZahl
            // means none.
            EXPECT_EQ(game.betTable().entry(n), bet ? n : KeineZahl);
        }
    }
}

TEST(BetPanel, ZeroIsBetLikeAnyNumber)
{
    Game game = startedGame();
    play(game, {4, 19, 0, 2, 25});
    ASSERT_TRUE(game.betPanel().marked(0));
    EXPECT_EQ(game.betTable().entry(0), 0);
    const EntryResult zero = game.enter("0");
    ASSERT_TRUE(zero.accepted());
    EXPECT_EQ(zero.coup->win, 36);
}

// The examples of the stop rules, coup by coup from a start.
TEST(StopRules, WinAndSevenNumberBetStartAgainAtFive)
{
    Game game = startedGame();
    play(game, {1, 2, 3, 4, 5});
    EXPECT_EQ(marked(game), (Numbers{1, 2, 3, 4, 5}));

    const EntryResult win = game.enter("1");  // a win on the oldest of the five
    ASSERT_TRUE(win.accepted());
    EXPECT_EQ(win.coup->win, 36);
    // The row was 5, 5, 4, 3, 2, 1. The win emptied slot 5, which held the old 1, and the shift
    // moved that gap to slot 6. Had the 1 stayed, it would equal slot 0 and turn signal 5 off.
    EXPECT_EQ(slots(game, 7), (Numbers{1, 1, 5, 4, 3, 2, KeineZahl}));
    EXPECT_EQ(game.signals(), (RunSignals{1, 0, 0}));
    EXPECT_EQ(marked(game), (Numbers{1, 2, 3, 4, 5}));
    EXPECT_EQ(game.column().value(5), KeineZahl);  // the sixth cell shows "--"

    play(game, {6});
    EXPECT_EQ(marked(game), (Numbers{1, 2, 3, 4, 5, 6}));
    play(game, {7});
    // The row is now 7, 7, 6, 1, 5, 4, 3, 2, so slot 5 holds the 4 that the seven-number rule
    // removes.
    EXPECT_EQ(marked(game), (Numbers{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(game.betTable().stakeDisplay(), 7);
    EXPECT_EQ(game.Permanenz().slot(5), KeineZahl);  // emptied after the bet was fixed
    EXPECT_EQ(game.column().value(4), 4);              // shown before the stop rule acted
    play(game, {8});
    // The gap has moved to slot 6, so only the five numbers before it are bet.
    EXPECT_EQ(marked(game), (Numbers{1, 5, 6, 7, 8}));
    EXPECT_EQ(game.column().value(5), KeineZahl);
}

TEST(StopRules, WinHoldsEveryRepeatingSignalBack)
{
    Game game = startedGame();
    play(game, {1, 2, 3, 4, 5, 7});
    EXPECT_EQ(game.signals(), (RunSignals{1, 1, 0}));
    const EntryResult hit = game.enter("3");
    ASSERT_TRUE(hit.accepted());
    EXPECT_EQ(hit.coup->win, 36);
    // The win emptied slot 5, which held the 2, so the older 3 moved up into slot 5 and repeats
    // slot 0. That stops signal 5, and the gap in slot 6 stops the other two.
    EXPECT_EQ(game.signals(), (RunSignals{0, 0, 0}));
    EXPECT_TRUE(marked(game).empty());
}

TEST(StopRules, LongRunOfNewNumbersCyclesFiveSixSeven)
{
    // Thirty different numbers: none of them is ever hit.
    Game game = startedGame();
    std::vector<int> highest;
    std::int32_t wins = 0;
    for (Number n = 1; n <= 30; ++n) {
        wins += game.playNumber(n).win;
        highest.push_back(game.signals().highest());
    }
    // Index 4 is the fifth number, the first that can set a signal. Numbers 5, 6 and 7 give
    // signals 5, 6 and 7, then number 8 gives 5 again.
    for (std::size_t i = 4; i < highest.size(); ++i) {
        EXPECT_EQ(highest[i], 5 + static_cast<int>((i - 4) % 3)) << "number " << i + 1;
    }
    EXPECT_EQ(wins, 0);
}

TEST(StopRules, OnlyTheirConditionFiresThem)
{
    Permanence p;
    for (int k = 0; k < Permanence::Slots; ++k) {
        // The remainder keeps the slots within 0 to 36, so slot 5 can only become empty through a
        // rule.
        p.setSlot(k, k % 37);
    }
    StopRules::beiGewinnZurueckAuf5(0, p);
    StopRules::stopBei8Zahlen(6, p);
    StopRules::stopBei8Zahlen(5, p);
    EXPECT_EQ(p.slot(5), 5);
    StopRules::stopBei8Zahlen(7, p);
    EXPECT_EQ(p.slot(5), KeineZahl);
    // Refilled, so that the next check sees the win rule act and not the gap left by the other
    // one.
    p.setSlot(5, 5);
    StopRules::beiGewinnZurueckAuf5(36, p);
    EXPECT_EQ(p.slot(5), KeineZahl);
}

}  // namespace
}  // namespace tavolix
