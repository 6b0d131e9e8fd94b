/*
 * Plays GameSession through startUp, enter, reset, setStartBalance and undo, and checks both the
 * game itself and the statistics drawn from it. The undo tests keep their own record of snapshots,
 * action kinds and numbers, or a second session without the typo, and compare after stepping back.
 * The statistics tests let EveningStatistics follow a session, which has to be repeated after a
 * change before the figures are read again. In these tests startUp comes before any other call on
 * a session.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "core/GameSession.h"
#include "stats/EveningStatistics.h"

namespace tavolix {
namespace {

// Random evenings of numbers, "Reset", start balances and typos; after each
// undo the game must be exactly what it was before the action.
TEST(GameSession, UndoRestoresEveryStateBackToTheStart)
{
    for (const unsigned seed : {1U, 2U, 3U}) {
        // Fixed seeds give the same sequence of actions on every run, so a failing step can be
        // reproduced.
        std::mt19937 random(seed);
        GameSession session;
        session.startUp();
        // Holds one entry more than kinds: the started game lies at the bottom, and each accepted
        // action adds the state that follows it. The unwinding below relies on this offset.
        std::vector<Game> states{session.game()};
        std::vector<GameSession::ActionKind> kinds;
        std::vector<Number> numbers;
        for (int i = 0; i < 700; ++i) {
            // Out of 100 picks, 0 to 2 reset, 3 to 5 set a start balance, 6 to 8 are rejected
            // input, and the other 91 enter a number.
            const unsigned pick = random() % 100;
            if (pick < 3) {
                session.reset();
                kinds.push_back(GameSession::ActionKind::Reset);
            } else if (pick < 6) {
                // Gives -500 to 2499 with a leading space, so negative balances and padded text
                // are covered too. The cast comes before the subtraction because the random value
                // is unsigned and would wrap below zero.
                const std::string text = " " + std::to_string(static_cast<int>(random() % 3000) - 500);
                // An empty result means the balance was taken; a value means it was refused. This
                // is the reverse sense of accepted() on an entered number.
                ASSERT_FALSE(session.setStartBalance(text).has_value());
                kinds.push_back(GameSession::ActionKind::StartBalance);
            } else if (pick < 9) {
                const Game before = session.game();
                EXPECT_TRUE(session.setStartBalance("abc").has_value());
                // Refused for its range, not its form: 40 is an integer but lies beyond 36.
                EXPECT_FALSE(session.enter("40").accepted());
                EXPECT_TRUE(session.game() == before);  // rejected: no action
                // Skips the push at the end of the loop. A state stored for a rejected entry would
                // have no matching undo and shift every later comparison by one.
                continue;
            } else {
                const auto n = static_cast<Number>(random() % 37);
                ASSERT_TRUE(session.enter(std::to_string(n)).accepted());
                kinds.push_back(GameSession::ActionKind::Number);
                numbers.push_back(n);
            }
            states.push_back(session.game());
        }
        ASSERT_EQ(session.coups().size(), numbers.size());

        while (session.canUndo()) {
            const std::optional<GameSession::Undone> undone = session.undo();
            ASSERT_TRUE(undone.has_value());
            // Drops the state the undone action had led to, so that back() is the state before it.
            // With actions A and B the stack is start, after A, after B; undoing B must give after
            // A.
            states.pop_back();
            ASSERT_EQ(undone->kind, kinds.back());
            if (undone->kind == GameSession::ActionKind::Number) {
                EXPECT_EQ(undone->number, numbers.back());
                numbers.pop_back();
            }
            kinds.pop_back();
            ASSERT_TRUE(session.game() == states.back()) << "after undo back to action " << states.size() - 1;
            ASSERT_EQ(session.coups().size(), numbers.size());
        }
        // Only the snapshot of the started game remains: startUp itself is no action that can be
        // undone.
        EXPECT_EQ(states.size(), 1U);
        EXPECT_FALSE(session.undo().has_value());
    }
}

// Two sessions get the same numbers, but one takes a detour through a typo and its undo. Comparing
// them also shows that play after an undo continues from the restored state.
TEST(GameSession, UndoThenTheRightNumberIsAsIfTheTypoNeverHappened)
{
    GameSession typed;
    GameSession right;
    typed.startUp();
    right.startUp();
    for (const char* n : {"1", "2", "3", "4", "5"}) {
        typed.enter(n);
        right.enter(n);
    }
    typed.enter("17");  // meant 7
    const auto undone = typed.undo();
    ASSERT_TRUE(undone.has_value());
    EXPECT_EQ(undone->number, 17);
    typed.enter("7");
    right.enter("7");
    EXPECT_TRUE(typed.game() == right.game());
    // The balance stored with the coup is compared as well, since the list of coups is kept beside
    // the game and could differ while the games agree.
    EXPECT_EQ(typed.coups().back().balance, right.coups().back().balance);

    ASSERT_FALSE(typed.setStartBalance("+2000").has_value());
    const auto balance = typed.undo();
    ASSERT_TRUE(balance.has_value());
    EXPECT_EQ(balance->kind, GameSession::ActionKind::StartBalance);
    // Undo hands back the text as it was typed, plus sign included, not the parsed 2000.
    EXPECT_EQ(balance->startBalance, "+2000");
    EXPECT_TRUE(typed.game() == right.game());
}

// A full evening of 10,000 numbers keeps well under a megabyte for undo.
TEST(GameSession, UndoHistoryOfAnEveningStaysSmall)
{
    GameSession session;
    session.startUp();
    std::mt19937 random(11);
    for (int i = 0; i < 10000; ++i) {
        session.enter(std::to_string(random() % 37));
    }
    const std::size_t bytes = session.undoMemory();
    RecordProperty("undo_bytes_for_10000_numbers", static_cast<int>(bytes));
    std::printf("undo history for 10,000 numbers: %zu bytes\n", bytes);
    // 512 KiB over 10,000 numbers leaves about 52 bytes for each, so a full copy of the game per
    // coup would soon break the bound.
    EXPECT_LT(bytes, 512U * 1024U);
}


// The worked example of the accounting, as the statistics of the evening.
TEST(EveningStatistics, WorkedExample)
{
    // The first five numbers bring no bet. Coup 6 stakes 5 pieces and 7 loses them: 1000 - 5 =
    // 995. Coup 7 stakes 6 and 3 hits: 995 - 6 + 36 = 1025. Coup 8 stakes nothing.
    GameSession session;
    session.startUp();
    for (const char* n : {"1", "2", "3", "4", "5", "7", "3", "8"}) {
        ASSERT_TRUE(session.enter(n).accepted());
    }
    EveningStatistics evening;
    evening.follow(session);
    std::vector<Pieces> balances;
    // Nine points for eight coups: the first is the balance before any coup, so point k belongs to
    // coup k.
    for (const EveningStatistics::Point& point : evening.points()) {
        balances.push_back(point.balance);
        EXPECT_EQ(point.startBalance, 1000);
    }
    EXPECT_EQ(balances, (std::vector<Pieces>{1000, 1000, 1000, 1000, 1000, 1000, 995, 1025, 1025}));
    // The result after each coup, as the limits are checked against it.
    ASSERT_EQ(evening.coups(), 8U);
    std::vector<Pieces> results;
    for (std::size_t k = 1; k <= evening.coups(); ++k) {
        results.push_back(evening.result(k));
    }
    EXPECT_EQ(results, (std::vector<Pieces>{0, 0, 0, 0, 0, -5, 25, 25}));
    // A fair wheel's mean and spread of that result: 5 numbers at coup 6,
    // 6 at coup 7.
    const auto variance = [](double k) { return 36.0 * 36.0 * (k / 37) * (1 - k / 37); };
    EXPECT_DOUBLE_EQ(evening.expectedResult(5), 0.0);
    EXPECT_DOUBLE_EQ(evening.resultDeviation(5), 0.0);
    // A piece on one number returns 36 with chance 1/37, so it loses 1/37 on average; 5 + 6 = 11
    // pieces were staked.
    EXPECT_DOUBLE_EQ(evening.expectedResult(8), -11.0 / 37);
    // Coups are independent, so their variances add up and the root is taken last; adding the two
    // deviations would give too large a value.
    EXPECT_NEAR(evening.resultDeviation(8), std::sqrt(variance(5) + variance(6)), 1e-12);
    EXPECT_EQ(evening.startBalance(), 1000);
    const SessionStatistics& f = evening.figures();
    EXPECT_EQ(f.coups(), 8U);
    EXPECT_EQ(f.bets(), 2U);
    EXPECT_EQ(f.hits(), 1U);
    EXPECT_EQ(f.bySize(5).bets, 1U);
    EXPECT_EQ(f.bySize(5).hits, 0U);
    EXPECT_EQ(f.bySize(6).bets, 1U);
    EXPECT_EQ(f.bySize(6).hits, 1U);
    EXPECT_EQ(f.piecesStaked(), 11);
    EXPECT_EQ(f.piecesWon(), 36);
    EXPECT_EQ(f.net(), 25);
    // Measured on the balances after each coup, 1000 down to 995. The 989 between paying the stake
    // of coup 7 and its win does not count.
    EXPECT_EQ(f.maxDrawdown(), 5);
    EXPECT_EQ(evening.lastCoups().coups, 8U);
    EXPECT_EQ(evening.lastCoups().different, 7U);  // 1, 2, 3, 4, 5, 7, 8
    EXPECT_EQ(evening.lastCoups().missing.size(), 30U);

    // Takes back the 8. Following after each undo checks that the statistics can shrink by one
    // coup at a time.
    session.undo();
    evening.follow(session);
    session.undo();  // the hit
    evening.follow(session);
    EXPECT_EQ(evening.points().size(), 7U);
    EXPECT_EQ(evening.figures().net(), -5);
    EXPECT_EQ(evening.coups(), 6U);
    EXPECT_EQ(evening.result(6), -5);
    EXPECT_EQ(evening.figures().maxDrawdown(), 5);
    EXPECT_NEAR(evening.resultDeviation(6), std::sqrt(variance(5)), 1e-12);  // the 6 taken back
}

// A new start balance moves the balance, not the money: drawdown, lowest
// point and house edge stay those of the same coups without it, and the
// reference follows the start balance in force at each coup.
TEST(EveningStatistics, StartBalanceChangeIsNoWinOrLoss)
{
    struct Case {
        std::int32_t first;
        const char* changed;
    };
    for (const Case c : {Case{1000, "100"}, Case{2000, "1000"}, Case{1000, "5000"}}) {
        SCOPED_TRACE(c.changed);
        GameSession plain;
        GameSession changed;
        plain.startUp(c.first);
        changed.startUp(c.first);
        EveningStatistics withChange;
        const char* numbers[] = {"1", "2", "3", "4", "5", "7", "3", "8", "9", "10", "11"};
        for (int i = 0; i < 11; ++i) {
            if (i == 3) {
                ASSERT_FALSE(changed.setStartBalance(c.changed));
                // Following right after the change, with no new coup, must not add a point: the 12
                // points expected below are the start and 11 coups.
                withChange.follow(changed);
            }
            ASSERT_TRUE(plain.enter(numbers[i]).accepted());
            ASSERT_TRUE(changed.enter(numbers[i]).accepted());
            withChange.follow(changed);
        }
        EveningStatistics withoutChange;
        withoutChange.follow(plain);
        const SessionStatistics& a = withChange.figures();
        const SessionStatistics& b = withoutChange.figures();
        EXPECT_EQ(a.maxDrawdown(), b.maxDrawdown());
        EXPECT_EQ(a.lowestBalance(), b.lowestBalance());
        EXPECT_EQ(a.net(), b.net());
        EXPECT_DOUBLE_EQ(a.edge(), b.edge());
        EXPECT_LT(a.edge(), 0.0);  // the player is ahead: the house lost

        const std::int32_t now = std::stoi(c.changed);
        EXPECT_EQ(withChange.startBalance(), now);
        const std::vector<EveningStatistics::Point>& points = withChange.points();
        ASSERT_EQ(points.size(), 12U);
        for (std::size_t i = 0; i < points.size(); ++i) {
            // The change falls between coups 3 and 4, so point 3 still has the old start balance
            // and point 4 is the first with the new one.
            EXPECT_EQ(points[i].startBalance, i <= 3 ? c.first : now) << "coup " << i;
            EXPECT_EQ(points[i].balance - points[i].startBalance, withoutChange.points()[i].balance - c.first);
        }
    }
}

}  // namespace
}  // namespace tavolix
