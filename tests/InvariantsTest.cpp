// Plays a real casino permanence and checks after every coup that the
// pieces of the game agree with each other.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "TestSupport.h"
#include "sim/PermanenceReader.h"

namespace tavolix {
namespace {

TEST(Invariants, HoldAfterEveryCoupOfARealPermanence)
{
    // TAVOLIX_PERMANENCE_DIR, when set, names another folder of real
    // permanences than the one beside the project.
    const char* dir = std::getenv("TAVOLIX_PERMANENCE_DIR");
    const std::string path = std::string(dir != nullptr ? dir : TAVOLIX_PERMANENCE_DIR) + "/wiesbaden_t1.txt";
    if (!std::filesystem::exists(path)) {
        GTEST_SKIP() << "no permanence at " << path;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    PermanenceReader reader(file);

    Game game = test::startedGame();
    std::vector<Number> batch(1000);
    std::uint64_t coups = 0;
    std::uint64_t wins = 0;
    std::uint64_t resets = 0;
    std::size_t count = 0;
    while ((count = reader.read(batch)) > 0) {
        for (std::size_t i = 0; i < count; ++i) {
            const Number n = batch[i];
            const BetTable standing = game.betTable();
            const CoupOutcome coup = game.playNumber(n);
            ++coups;
            ASSERT_EQ(coup.stake, standing.EinsatzCoup());
            // A win only on a number bet, and always on one.
            ASSERT_EQ(coup.win, standing.holds(n) ? 36 : 0) << "coup " << coups;
            wins += coup.win > 0 ? 1 : 0;

            const std::uint64_t marks = game.betPanel().marks();
            const int stake = game.betTable().EinsatzCoup();
            ASSERT_EQ(game.betTable().numbers(), marks);
            ASSERT_EQ(stake, std::popcount(marks));
            ASSERT_EQ(game.betTable().stakeDisplay(), stake);
            ASSERT_TRUE(stake == 0 || stake == 5 || stake == 6 || stake == 7) << stake;
            const RunSignals& s = game.signals();
            ASSERT_TRUE(s.Satzsignal6 <= s.Satzsignal5 && s.Satzsignal7 <= s.Satzsignal6);
            ASSERT_EQ(stake, s.highest());
            ASSERT_EQ(game.bank().SaldoNeu(), game.bank().Anfangssaldo() - game.bank().Gesamteinsatz());
            ASSERT_EQ(game.CoupZaehler(), static_cast<std::int64_t>(coups));
            ASSERT_EQ(game.column().value(0), n);
        }
        // A new series now and then, as at the table.
        if (coups % 50000 < count) {
            game.reset();
            ++resets;
        }
    }
    std::fclose(file);
    EXPECT_FALSE(reader.badToken().has_value());
    EXPECT_EQ(coups, 187630U);
    EXPECT_GT(wins, 1000U);
    EXPECT_GT(resets, 0U);
}

}  // namespace
}  // namespace tavolix
