/*
 * Drives a Game through typed entries, played numbers, resets and new start balances, and checks
 * bank, board, counter and displays against hand-worked figures. Each coup first settles the bet
 * that the coup before it left standing and then marks the next one, so the order of the numbers
 * decides every expected amount. enter() takes text and reports a refusal in its result, while the
 * play() helper goes through playNumber(), which throws instead. The displays are checked apart
 * from the bank because a new start balance reaches the bank at once but the balance display only
 * with the next coup.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"

namespace tavolix {
namespace {

using test::marked;
using test::play;
using test::startedGame;

TEST(SpinCycle, WorkedExampleOfTheAccounting)
{
    // One coup and the state expected after it. The stake of a row equals the size of nextBet in
    // the row before: five numbers are marked after the 5, so the 7 settles 5 pieces.
    struct Row {
        Number entered;
        std::int32_t stake;  // settled on this coup
        std::int32_t win;
        // Net amount staked, stakes minus wins, so it turns negative when the player is ahead: 5 +
        // 6 - 36 = -25. The balance is the start balance minus this amount, 1000 + 25 = 1025.
        Pieces gesamteinsatz;
        Pieces saldo;
        // Numbers marked after the coup, in ascending order because marked() scans the board from
        // 0 up. The hit on 3 clears the bet, so the 8 that follows stakes nothing.
        std::vector<Number> nextBet;
    };
    const Row rows[] = {
        {1, 0, 0, 0, 1000, {}},
        {2, 0, 0, 0, 1000, {}},
        {3, 0, 0, 0, 1000, {}},
        {4, 0, 0, 0, 1000, {}},
        {5, 0, 0, 0, 1000, {1, 2, 3, 4, 5}},
        {7, 5, 0, 5, 995, {1, 2, 3, 4, 5, 7}},
        {3, 6, 36, -25, 1025, {}},
        {8, 0, 0, -25, 1025, {}},
    };
    Game game = startedGame();
    std::int64_t coup = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE("coup " + std::to_string(coup + 1) + ", entered " + std::to_string(row.entered));
        const EntryResult result = game.enter(std::to_string(row.entered));
        // Must be an ASSERT: the lines below dereference result.coup, which a refused entry cannot
        // be relied on to hold.
        ASSERT_TRUE(result.accepted());
        ++coup;
        EXPECT_EQ(result.coup->stake, row.stake);
        EXPECT_EQ(result.coup->win, row.win);
        EXPECT_EQ(game.CoupZaehler(), coup);
        EXPECT_EQ(game.counterDisplay(), coup);
        EXPECT_EQ(game.bank().Gewinn(), row.win);
        EXPECT_EQ(game.winDisplay(), row.win);
        EXPECT_EQ(game.bank().Gesamteinsatz(), row.gesamteinsatz);
        EXPECT_EQ(game.bank().SaldoNeu(), row.saldo);
        EXPECT_EQ(game.balanceDisplay(), row.saldo);
        EXPECT_EQ(marked(game), row.nextBet);
        // One piece lies on each marked number, so the stake for the next coup is the count of
        // marks.
        EXPECT_EQ(game.betTable().EinsatzCoup(), static_cast<std::int32_t>(row.nextBet.size()));
        EXPECT_EQ(game.betTable().stakeDisplay(), static_cast<std::int32_t>(row.nextBet.size()));
        EXPECT_EQ(game.startBalanceText(), "1000");
    }
}

TEST(SpinCycle, StateBeforeAndAfterStartUp)
{
    Game game;
    EXPECT_EQ(game.startBalanceText(), "0");
    game.startUp();
    EXPECT_EQ(game.startBalanceText(), "1000");
    EXPECT_EQ(game.bank().Anfangssaldo(), 1000);
    EXPECT_EQ(game.bank().SaldoNeu(), 1000);
    EXPECT_EQ(game.balanceDisplay(), 0);  // written by the first coup
    EXPECT_EQ(game.winDisplay(), 0);
    // The counter display is empty until a coup is played, which is different from showing 0.
    EXPECT_FALSE(game.counterDisplay().has_value());
    EXPECT_FALSE(game.column().drawn());
    EXPECT_TRUE(marked(game).empty());
    for (int k = 0; k < Permanence::Slots; ++k) {
        EXPECT_EQ(game.Permanenz().slot(k), KeineZahl);
    }
    for (Number n = 0; n <= HighestNumber; ++n) {
        EXPECT_EQ(game.betTable().entry(n), KeineZahl);  // nothing bet
    }
}

// A rejected entry changes nothing at all: not the counter, not the board,
// not the standing bet.
TEST(SpinCycle, RejectedEntryChangesNothing)
{
    struct Case {
        const char* text;
        const char* message;
    };
    // Two kinds of refusal with different messages: text that does not parse as a 32-bit integer,
    // and integers outside 0 to 36. "2147483648" is one above the 32-bit maximum and so belongs to
    // the first kind; "$FF" parses as hexadecimal 255 and belongs to the second. The message
    // quotes the text as typed, including the trailing blank of "5 ".
    const Case cases[] = {
        {"abc", "'abc' ist kein gültiger Integerwert"},
        {"", "'' ist kein gültiger Integerwert"},
        {"5 ", "'5 ' ist kein gültiger Integerwert"},
        {"2147483648", "'2147483648' ist kein gültiger Integerwert"},
        {"40", "'40' ist keine gültige Roulettezahl (0 bis 36)"},
        {"37", "'37' ist keine gültige Roulettezahl (0 bis 36)"},
        {"-3", "'-3' ist keine gültige Roulettezahl (0 bis 36)"},
        {"$FF", "'$FF' ist keine gültige Roulettezahl (0 bis 36)"},
    };
    Game game = startedGame();
    play(game, {4, 19, 21, 2, 25});  // five numbers bet
    for (const Case& c : cases) {
        // A full copy compared with operator==, so a change in any state that the operator covers
        // shows up.
        const Game before = game;
        const EntryResult result = game.enter(c.text);
        EXPECT_FALSE(result.accepted()) << c.text;
        EXPECT_EQ(result.error, c.message);
        EXPECT_TRUE(game == before) << c.text;
    }
    // The standing bet is settled by the next accepted number.
    const EntryResult hit = game.enter("21");
    ASSERT_TRUE(hit.accepted());
    EXPECT_EQ(hit.coup->stake, 5);
    EXPECT_EQ(hit.coup->win, 36);
    // Five played numbers plus this hit; the refused entries in between were not counted.
    EXPECT_EQ(game.CoupZaehler(), 6);
}

TEST(SpinCycle, AcceptedTextFormsAreTheSameNumber)
{
    for (const char* text : {"5", " 5", "+5", "05", "$5", "x5", "0x05"}) {
        // A fresh game for each text, since only the first coup of a series puts the 5 in slot 1.
        // A zero goes to slot 0 instead, as the "00" below shows.
        Game game = startedGame();
        ASSERT_TRUE(game.enter(text).accepted()) << text;
        EXPECT_EQ(game.Permanenz().slot(1), 5) << text;
    }
    Game game = startedGame();
    ASSERT_TRUE(game.enter("00").accepted());
    EXPECT_EQ(game.Permanenz().slot(0), 0);
}

// No win on a bet that was never staked: not on the first coups, not after
// "Reset".
TEST(SpinCycle, NoWinWithoutStake)
{
    Game game = startedGame();
    EXPECT_FALSE(game.enter("abc").accepted());
    for (int i = 0; i < 3; ++i) {
        const EntryResult zero = game.enter("0");
        ASSERT_TRUE(zero.accepted());
        EXPECT_EQ(zero.coup->win, 0);
    }
    EXPECT_EQ(game.bank().SaldoNeu(), 1000);

    // The zeros played above did not bring about a bet by themselves, but zero joins the five new
    // numbers, which makes six marks.
    play(game, {1, 2, 3, 4, 5});  // bet 0 to 5 stands
    ASSERT_EQ(marked(game), (std::vector<Number>{0, 1, 2, 3, 4, 5}));
    game.reset();
    const Pieces before = game.bank().Gesamteinsatz();
    // 3 was among the marked numbers, so it would win 36 if the reset had left the bet standing.
    const EntryResult afterReset = game.enter("3");
    ASSERT_TRUE(afterReset.accepted());
    EXPECT_EQ(afterReset.coup->stake, 0);
    EXPECT_EQ(afterReset.coup->win, 0);
    EXPECT_EQ(game.bank().Gesamteinsatz(), before);
}

TEST(SpinCycle, ResetStartsANewSeries)
{
    Game game = startedGame();
    play(game, {1, 2, 3, 4, 5, 7});
    ASSERT_TRUE(game.setStartBalance("+500") == std::nullopt);
    EXPECT_EQ(game.startBalanceText(), "+500");
    const PermanenceColumn columnBefore = game.column();
    const BetPanel panelBefore = game.betPanel();

    game.reset();
    // The reset rewrites the text from the stored amount, so the typed plus sign disappears.
    EXPECT_EQ(game.startBalanceText(), "500");
    EXPECT_TRUE(marked(game).empty());
    EXPECT_EQ(game.betTable().EinsatzCoup(), 0);
    EXPECT_EQ(game.betTable().stakeDisplay(), 0);
    EXPECT_EQ(game.betTable().numbers(), 0U);
    // The coup counter and the net amount staked run on across a reset; only the series and its
    // bet start afresh.
    EXPECT_EQ(game.CoupZaehler(), 6);
    EXPECT_EQ(game.counterDisplay(), 6);
    EXPECT_EQ(game.bank().Gesamteinsatz(), 5);
    EXPECT_TRUE(game.column() == columnBefore);  // shows the old series until the next coup
    for (int i = 0; i < BetPanel::Cells; ++i) {
        EXPECT_EQ(game.betPanel().cell(i), panelBefore.cell(i));
    }
    for (int k = 0; k < Permanence::Slots; ++k) {
        EXPECT_EQ(game.Permanenz().slot(k), KeineZahl);
    }

    play(game, {17});
    EXPECT_EQ(game.CoupZaehler(), 7);
    EXPECT_EQ(game.column().value(0), 17);
    for (int i = 1; i < PermanenceColumn::Cells; ++i) {
        EXPECT_EQ(game.column().value(i), KeineZahl);
    }
    // The 5 pieces lost before the reset still count against the new start balance; 17 itself was
    // played without a stake.
    EXPECT_EQ(game.bank().SaldoNeu(), 500 - 5);
}

TEST(SpinCycle, StartBalance)
{
    Game game = startedGame();
    play(game, {1, 2, 3, 4, 5, 7});  // net amount staked 5
    ASSERT_EQ(game.balanceDisplay(), 995);

    EXPECT_EQ(game.setStartBalance("2000"), std::nullopt);
    EXPECT_EQ(game.startBalanceText(), "2000");
    EXPECT_EQ(game.bank().Anfangssaldo(), 2000);
    // The new start balance stands here in full. The 5 pieces already lost come off again when the
    // next coup recalculates the balance: 2000 - (5 + 6) = 1989.
    EXPECT_EQ(game.bank().SaldoNeu(), 2000);
    EXPECT_EQ(game.balanceDisplay(), 995);  // waits for the next coup
    EXPECT_EQ(game.CoupZaehler(), 6);
    EXPECT_EQ(marked(game), (std::vector<Number>{1, 2, 3, 4, 5, 7}));
    play(game, {8});  // six pieces lost
    EXPECT_EQ(game.balanceDisplay(), 2000 - 11);

    // A text that is not an integer changes nothing, not even the display.
    const Game before = game;
    EXPECT_EQ(game.setStartBalance("abc"), "'abc' ist kein gültiger Integerwert");
    EXPECT_TRUE(game == before);

    EXPECT_EQ(game.setStartBalance(" -100"), std::nullopt);
    EXPECT_EQ(game.bank().Anfangssaldo(), -100);
    EXPECT_EQ(game.startBalanceText(), " -100");
}

// Amounts are 64 bits wide: extreme start balances and long losing runs
// never wrap around.
TEST(SpinCycle, AmountsDoNotOverflow)
{
    Game game = startedGame();
    ASSERT_EQ(game.setStartBalance("-2147483648"), std::nullopt);
    play(game, {1, 2, 3, 4, 5, 7});
    // Widened to Pieces before the subtraction, as the expected value would itself overflow in
    // 32-bit arithmetic.
    EXPECT_EQ(game.bank().SaldoNeu(), Pieces{INT32_MIN} - 5);

    ASSERT_EQ(game.setStartBalance("2147483647"), std::nullopt);
    play(game, {3});  // hit on six numbers: 30 pieces net won
    // The net amount staked goes from 5 to 5 + 6 - 36 = -25, so the balance ends 25 above the
    // 32-bit maximum.
    EXPECT_EQ(game.bank().SaldoNeu(), Pieces{INT32_MAX} - 5 + 30);
}

TEST(SpinCycle, PlayNumberRefusesNumbersOffTheWheel)
{
    Game game = startedGame();
    // 37 and -1 are the nearest values outside the range. The throw must come before the coup is
    // counted, hence the counter check at 0.
    EXPECT_THROW(game.playNumber(37), std::out_of_range);
    EXPECT_THROW(game.playNumber(-1), std::out_of_range);
    EXPECT_EQ(game.CoupZaehler(), 0);
}

}  // namespace
}  // namespace tavolix
