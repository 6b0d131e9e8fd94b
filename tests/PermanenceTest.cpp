/*
 * Checks the history of drawn numbers at two levels: the bare row of slots, and the column of
 * cells that a started game shows, with their texts and colours. Numbers played into the game are
 * read back from the column with the newest at index 0, so each check there builds on the numbers
 * played before it.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"

namespace tavolix {
namespace {

using test::play;
using test::startedGame;

TEST(Permanence, ShiftAgesEverySlotByOneAndDropsTheOldest)
{
    Permanence p;
    for (int round = 1; round <= 120; ++round) {  // more than twice round the ring
        p.setSlot(0, round % 37);
        p.permanenzverschiebung();
        EXPECT_EQ(p.slot(0), round % 37);
        for (int k = 1; k < Permanence::Slots; ++k) {
            // The shift copies slot 0 to slot 1 and leaves slot 0 standing. After round 5, slots 0
            // and 1 both hold 5 and slot 2 holds 4 (5 - 2 + 1); slots not reached yet give
            // KeineZahl.
            const int enteredAt = round - k + 1;
            EXPECT_EQ(p.slot(k), enteredAt >= 1 ? enteredAt % 37 : KeineZahl) << "round " << round << " slot " << k;
        }
    }
    Permanence shifted = p;
    shifted.clear();
    EXPECT_TRUE(shifted == Permanence());
}

TEST(PermanenceColumn, TextsAndColoursAsOnTheTable)
{
    struct Case {
        Number value;
        TableColour colour;
        const char* text;
    };
    const Case cases[] = {
        {0, TableColour::Lime, "0"},    {1, TableColour::Red, "1"},     {36, TableColour::Red, "36"},
        {3, TableColour::Red, "3"},     {10, TableColour::Black, "10"}, {11, TableColour::Black, "11"},
        {17, TableColour::Black, "17"}, {28, TableColour::Black, "28"}, {29, TableColour::Black, "29"},
        {19, TableColour::Red, "19"},   {KeineZahl, TableColour::Black, "--"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RouletteTable::columnColour(c.value), c.colour) << c.value;
        EXPECT_EQ(RouletteTable::cellText(c.value), c.text);
    }
    int red = 0;
    for (Number n = 1; n <= HighestNumber; ++n) {
        red += RouletteTable::isRed(n) ? 1 : 0;
    }
    EXPECT_EQ(red, 18);
    // Zero is green on the board but lime in the column, so the two colour functions cannot
    // replace each other.
    EXPECT_EQ(RouletteTable::boardColour(0), TableColour::Green);
}

TEST(PermanenceColumn, ShowsTheTwelveNewestNumbers)
{
    Game game = startedGame();
    for (int i = 0; i < PermanenceColumn::Cells; ++i) {
        EXPECT_EQ(game.column().colour(i), TableColour::WindowText);
        EXPECT_EQ(game.column().value(i), KeineZahl);
    }
    play(game, {17});
    EXPECT_EQ(game.column().value(0), 17);
    EXPECT_EQ(game.column().colour(0), TableColour::Black);
    // The first number also turns the still empty cells from WindowText to black.
    for (int i = 1; i < PermanenceColumn::Cells; ++i) {
        EXPECT_EQ(game.column().value(i), KeineZahl);
        EXPECT_EQ(game.column().colour(i), TableColour::Black);
    }
    play(game, {3});
    EXPECT_EQ(game.column().value(0), 3);
    EXPECT_EQ(game.column().colour(0), TableColour::Red);
    EXPECT_EQ(game.column().value(1), 17);

    // Pairs of equal numbers raise no signal, so no stop rule empties a slot.
    for (Number n = 0; n <= 6; ++n) {
        play(game, {n, n});
    }
    // Fourteen numbers went in for twelve cells, so the pair of zeros has dropped out: cells 0 and
    // 1 show 6, cell 11 shows 6 - 11 / 2 = 1.
    for (int i = 0; i < PermanenceColumn::Cells; ++i) {
        EXPECT_EQ(game.column().value(i), 6 - i / 2) << "cell " << i;
    }
    EXPECT_EQ(game.column().colour(11), TableColour::Red);  // 1
}

}  // namespace
}  // namespace tavolix
