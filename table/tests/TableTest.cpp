// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>
#include <memory>
#include <utility>

#include "TableFixture.h"
#include "platform/Utf8Path.h"

namespace tavolix {
namespace {

using Change = EveningRecorder::Change;
using State = EveningRecorder::State;

// Every action changes the game as the engine does, is recorded once
// accepted, and answers what the window shows; refused ones change nothing.
TEST_F(TableTest, EveryActionChangesTheGameAndIsRecordedOnceAccepted)
{
    std::unique_ptr<Table> table = started({}, "abc");  // no whole number: the default start balance
    GameSession same;
    same.startUp(Bank::DefaultStartBalance);
    EXPECT_EQ(table->session().game().bank().Anfangssaldo(), Bank::DefaultStartBalance);

    const Table::Entry refused = table->enter("37");
    EXPECT_FALSE(refused.result.accepted());
    EXPECT_EQ(refused.result.error, same.enter("37").error);
    EXPECT_FALSE(refused.change);
    EXPECT_FALSE(refused.limit);

    for (const char* text : {"5", " 12", "0", "36", "5"}) {
        const Table::Entry entry = table->enter(text);
        const EntryResult expected = same.enter(text);
        ASSERT_TRUE(entry.result.accepted()) << text;
        EXPECT_EQ(entry.result.coup->number, expected.coup->number);
        EXPECT_FALSE(entry.change);
        EXPECT_FALSE(entry.limit);
    }
    EXPECT_FALSE(table->reset());
    same.reset();
    EXPECT_EQ(table->setStartBalance("zwei").error, same.setStartBalance("zwei"));
    EXPECT_FALSE(table->setStartBalance(" 2500").error);
    same.setStartBalance(" 2500");
    table->enter("7");
    same.enter("7");

    // Back across the number, the start balance, the reset and one more
    // number: only numbers come back into the entry field.
    const Table::Undo number = table->undo();
    EXPECT_TRUE(number.undone);
    EXPECT_EQ(number.entryText, "7");
    EXPECT_TRUE(table->undo().undone);
    const Table::Undo reset = table->undo();
    EXPECT_TRUE(reset.undone);
    EXPECT_FALSE(reset.entryText);
    EXPECT_EQ(table->undo().entryText, "5");
    for (int i = 0; i < 4; ++i) {
        same.undo();
    }
    EXPECT_TRUE(table->session().game() == same.game());
    EXPECT_TRUE(sameCoups(table->session().coups(), same.coups()));

    // The figures follow every action.
    EveningStatistics figures;
    figures.follow(same);
    EXPECT_EQ(table->statistics().points(), figures.points());
    EXPECT_EQ(table->statistics().figures().coups(), 4u);

    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(table->undo().undone);
    }
    EXPECT_FALSE(table->undo().undone);  // nothing left to take back: not recorded
    EXPECT_EQ(table->statistics().points().size(), 1u);

    ASSERT_TRUE(table->recorder().close());
    using A = JournalAction;
    std::vector<JournalAction> expected = {A::numberPlayed(5, 0), A::numberPlayed(12, 0), A::numberPlayed(0, 0),
                                           A::numberPlayed(36, 0), A::numberPlayed(5, 0), A::reset(0),
                                           A::startBalance(" 2500", 0), A::numberPlayed(7, 0)};
    expected.insert(expected.end(), 8, A::undo(0));
    EXPECT_EQ(recorded(), expected);
}

// The player is asked about a limit at the coup that reached it, once; an
// undo back across that coup lets it be asked again. Each limit counts on
// its own, and the result asked with is the evening's, which a reset does
// not clear.
TEST_F(TableTest, AsksAboutALimitOnceAndAgainAfterAnUndoAcrossIt)
{
    std::unique_ptr<Table> table = started({1, std::nullopt, 12});
    Pieces result = 0;
    std::vector<std::pair<std::size_t, LimitReason>> asked;
    for (std::size_t i = 0; i < 20; ++i) {
        if (i == 6) {
            table->reset();
        }
        const Table::Entry entry = table->enter(std::to_string(Numbers[i]));
        const GameSession::Coup& coup = table->session().coups().back();
        result += coup.win - coup.stake;
        if (entry.limit) {
            EXPECT_EQ(entry.limit->result, result);
            EXPECT_EQ(entry.limit->coups, i + 1);
            asked.emplace_back(i + 1, entry.limit->limit);
        }
    }
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].second, LimitReason::Loss);
    EXPECT_LT(asked[0].first, 12u);
    EXPECT_EQ(asked[1], std::pair(std::size_t{12}, LimitReason::Coups));
    EXPECT_EQ(table->limitReachedAt(LimitReason::Loss), asked[0].first);
    EXPECT_FALSE(table->limitReachedAt(LimitReason::Target));

    // Back to the coup before the coup limit: asked again when it is played
    // again, and the loss limit, still reached, is not.
    while (table->session().coups().size() > 11) {
        table->undo();
    }
    EXPECT_FALSE(table->limitReachedAt(LimitReason::Coups));
    const Table::Entry again = table->enter("9");
    ASSERT_TRUE(again.limit);
    EXPECT_EQ(again.limit->limit, LimitReason::Coups);
    EXPECT_EQ(again.limit->coups, 12u);
    EXPECT_FALSE(table->enter("9").limit);

    // Limits the evening has already reached are not asked about, not even
    // at the next coup; the coups taken back reach them again.
    EXPECT_FALSE(table->setLimits({std::nullopt, std::nullopt, 3}));
    EXPECT_EQ(table->limitReachedAt(LimitReason::Coups), 3u);
    EXPECT_FALSE(table->limitReachedAt(LimitReason::Loss));
    EXPECT_FALSE(table->enter("1").limit);
    EXPECT_EQ(table->limits(), (EveningLimits{std::nullopt, std::nullopt, 3}));
}

// Each limit is checked against the evening's result after every coup: it
// is asked about at the very coup whose result reaches it, and limits set
// after the coups find the same coups.
TEST_F(TableTest, EachLimitIsReachedAtTheCoupWhoseResultReachesIt)
{
    const EveningLimits limits{10, 20, std::nullopt};
    std::unique_ptr<Table> table = started(limits);
    Pieces result = 0;
    std::optional<std::size_t> lossAt;
    std::optional<std::size_t> targetAt;
    std::vector<std::pair<std::size_t, LimitReason>> asked;
    for (std::size_t i = 0; i < 20; ++i) {
        const Table::Entry entry = table->enter(std::to_string(Numbers[i]));
        const GameSession::Coup& coup = table->session().coups().back();
        result += coup.win - coup.stake;
        lossAt = lossAt ? lossAt : (result <= -10 ? std::optional(i + 1) : std::nullopt);
        targetAt = targetAt ? targetAt : (result >= 20 ? std::optional(i + 1) : std::nullopt);
        if (entry.limit) {
            asked.emplace_back(i + 1, entry.limit->limit);
        }
    }
    ASSERT_TRUE(lossAt && targetAt);  // the numbers win first, then lose
    EXPECT_EQ(asked, (std::vector<std::pair<std::size_t, LimitReason>>{{*targetAt, LimitReason::Target},
                                                                        {*lossAt, LimitReason::Loss}}));

    table->setLimits({});
    EXPECT_FALSE(table->limitReachedAt(LimitReason::Loss));
    table->setLimits(limits);
    EXPECT_EQ(table->limitReachedAt(LimitReason::Target), targetAt);
    EXPECT_EQ(table->limitReachedAt(LimitReason::Loss), lossAt);
}

// A program that died in the middle of an evening: the evening taken up
// again stands exactly as the one played straight through, figures, limits
// and journal included, and goes on being recorded into the same evening.
TEST_F(TableTest, ResumedEveningEqualsTheEveningPlayedStraightThrough)
{
    std::vector<JournalAction> actions = test::mixedEvening(150);
    actions.push_back(JournalAction::startBalance("1800"));
    actions.push_back(JournalAction::numberPlayed(23));
    actions.push_back(JournalAction::undo());  // leaves 23 in the entry field
    const EveningLimits limits{40, std::nullopt, 100};

    std::unique_ptr<Table> straight = started(limits, "1200");
    std::vector<JournalAction> taken;
    for (const JournalAction& action : actions) {
        if (play(*straight, action)) {
            taken.push_back(action);
        }
    }
    const GameSession played = straight->session();
    const EveningStatistics figures = straight->statistics();
    const std::optional<std::size_t> lossAt = straight->limitReachedAt(LimitReason::Loss);
    const std::optional<std::size_t> coupsAt = straight->limitReachedAt(LimitReason::Coups);
    EXPECT_TRUE(coupsAt);
    straight.reset();  // dies without ending the evening

    Tables program(folder());
    EXPECT_FALSE(program.openJournal().change);
    std::vector<EveningOffer> offers = program.unfinished();
    ASSERT_EQ(offers.size(), 1u);
    const Tables::Unfinished offer = Tables::summary(offers.front());
    Table& resumed = program.open({});
    EXPECT_EQ(offer.coups, played.coups().size());
    // The start balance of 1800 came after the last coup: the panel still
    // shows the old level, the evening's balance is the new one.
    EXPECT_EQ(offer.balance, listedBalance());
    EXPECT_NE(offer.balance, played.game().balanceDisplay());
    const Table::Resumed answer = resumed.resume(std::move(offers.front()));
    EXPECT_TRUE(answer.resumed);
    EXPECT_FALSE(answer.limitsDropped);
    EXPECT_EQ(answer.entryText, "23");
    EXPECT_EQ(answer.startBalanceText, "1800");
    EXPECT_FALSE(resumed.start("999"));  // the evening is already going on

    EXPECT_TRUE(resumed.session().game() == played.game());
    EXPECT_TRUE(sameCoups(resumed.session().coups(), played.coups()));
    EXPECT_EQ(resumed.statistics().points(), figures.points());
    EXPECT_TRUE(sameFigures(resumed.statistics().figures(), figures.figures()));
    EXPECT_EQ(resumed.statistics().lastCoups().missing, figures.lastCoups().missing);
    EXPECT_EQ(resumed.limits(), limits);
    EXPECT_EQ(resumed.limitReachedAt(LimitReason::Loss), lossAt);
    EXPECT_EQ(resumed.limitReachedAt(LimitReason::Coups), coupsAt);

    // The way back goes on from where the evening stood: the start balance
    // before the number taken back.
    const Table::Undo back = resumed.undo();
    EXPECT_TRUE(back.undone);
    EXPECT_FALSE(back.entryText);
    EXPECT_TRUE(resumed.enter("8").result.accepted());
    ASSERT_TRUE(resumed.recorder().close());
    taken.push_back(JournalAction::undo());
    taken.push_back(JournalAction::numberPlayed(8));
    EXPECT_EQ(recorded(), withoutTimes(taken));
}

// The player declines an evening left unfinished: it is not offered again,
// and a new evening starts.
TEST_F(TableTest, DeclinedEveningIsNotOfferedAgain)
{
    {
        std::unique_ptr<Table> first = started();
        first->enter("3");
    }
    Tables program(folder());
    program.openJournal();
    const std::vector<EveningOffer> offers = program.unfinished();
    ASSERT_EQ(offers.size(), 1u);
    program.decline(offers);
    Table& second = program.open({});
    EXPECT_FALSE(second.start("500"));
    EXPECT_TRUE(second.session().coups().empty());
    EXPECT_EQ(second.session().game().bank().Anfangssaldo(), 500);
    EXPECT_TRUE(second.recorder().close());

    Tables third(folder());
    third.openJournal();
    EXPECT_TRUE(third.unfinished().empty());
}

// Another program holds the journal's write lock: the number that cannot
// be written says so once, the next ones say nothing, and the first that
// is written once the lock is gone says that recording works again, with
// nothing lost.
TEST_F(TableTest, RecordingFailureAndRecoveryAreReportedOnceEach)
{
    std::unique_ptr<Table> table = started();
    table->enter("1");

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Utf8Path::text(folder() / EveningJournal::FileName).c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const Table::Entry failing = table->enter("2");
    EXPECT_TRUE(failing.result.accepted());
    ASSERT_TRUE(failing.change);
    EXPECT_EQ(failing.change->state, State::Failing);
    EXPECT_FALSE(table->reset());
    EXPECT_FALSE(table->undo().change);
    EXPECT_FALSE(table->setLimits({5, 5, 5}));
    EXPECT_FALSE(table->setStartBalance("100").change);
    EXPECT_EQ(table->recorder().pendingActions(), 4u);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(table->enter("3").change, (Change{State::Recording, {}, {}}));
    EXPECT_FALSE(table->enter("4").change);
    ASSERT_TRUE(table->recorder().close());
    using A = JournalAction;
    EXPECT_EQ(recorded(), (std::vector<JournalAction>{A::numberPlayed(1, 0), A::numberPlayed(2, 0), A::reset(0),
                                                      A::undo(0), A::startBalance("100", 0), A::numberPlayed(3, 0),
                                                      A::numberPlayed(4, 0)}));
}

// A journal that cannot be opened at all: the table plays on, and the
// failure is told once, by the table as it starts.
TEST_F(TableTest, PlaysOnWhenTheJournalCannotBeOpened)
{
    std::filesystem::create_directories(root_ / "data");
    std::ofstream(root_ / "data" / "tavolix") << "a file, not a folder";
    Tables program(folder());
    EXPECT_FALSE(program.openJournal().change);  // the table says so
    EXPECT_TRUE(program.unfinished().empty());
    Table& table = program.open({});
    const std::optional<Change> failing = table.start("1000");
    ASSERT_TRUE(failing);
    EXPECT_EQ(failing->state, State::Failing);
    EXPECT_TRUE(table.enter("5").result.accepted());
    EXPECT_FALSE(table.enter("6").change);
    EXPECT_EQ(table.session().coups().size(), 2u);
    EXPECT_EQ(program.journal(), nullptr);
    EXPECT_EQ(table.recorder().pendingActions(), 2u);
}

}  // namespace
}  // namespace tavolix
