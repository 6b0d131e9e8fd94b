// SPDX-License-Identifier: GPL-3.0-or-later
// The journal of a program with several tables at once: each evening knows
// its table, every evening a crash left is offered and each is resumed by a
// recorder of its own in the same process, and an evening that has ended
// can be continued.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "JournalFolderTest.h"
#include "JournalTestSupport.h"
#include "journal/EveningJournal.h"
#include "journal/EveningRecorder.h"
#include "platform/Utf8Path.h"

namespace tavolix {
namespace {

namespace fs = std::filesystem;
using Result = EveningJournal::ContinueResult;

class SeveralTablesTest : public test::JournalFolderTest {
protected:
    static std::vector<std::int64_t> idsOf(const std::vector<UnfinishedEvening>& evenings)
    {
        std::vector<std::int64_t> ids;
        for (const UnfinishedEvening& evening : evenings) {
            ids.push_back(evening.info.id);
        }
        return ids;
    }
};

TEST_F(SeveralTablesTest, EachEveningKeepsItsTableAndOldFilesAreTableOne)
{
    fs::create_directories(folder());
    // A file of the version before tables: an ended and an unfinished
    // evening.
    sql(R"(
        CREATE TABLE evenings (id INTEGER PRIMARY KEY AUTOINCREMENT, started_at INTEGER NOT NULL,
          ended_at INTEGER, start_balance INTEGER NOT NULL, declined INTEGER NOT NULL DEFAULT 0,
          loss_limit INTEGER, win_target INTEGER, coup_limit INTEGER);
        CREATE TABLE actions (evening INTEGER NOT NULL, seq INTEGER NOT NULL, code INTEGER NOT NULL,
          at INTEGER NOT NULL, text TEXT, PRIMARY KEY (evening, seq)) WITHOUT ROWID;
        INSERT INTO evenings (started_at, ended_at, start_balance) VALUES (100, 200, 900), (300, NULL, 800);
        INSERT INTO actions VALUES (2, 0, 7, 310, NULL);
        PRAGMA user_version = 2;
    )");
    // Read as it is, without migrating.
    {
        std::unique_ptr<EveningJournal> reader = openJournal(EveningJournal::Mode::ReadOnly);
        ASSERT_TRUE(reader);
        EXPECT_EQ(reader->info(1)->table, 1);
        EXPECT_EQ(reader->info(2)->continued, 0);
    }
    std::unique_ptr<EveningJournal> journal = openJournal();
    for (const std::int64_t old : {1, 2}) {
        EXPECT_EQ(journal->info(old)->table, 1);
        EXPECT_EQ(journal->info(old)->continued, 0);
        EXPECT_FALSE(journal->info(old)->continuedAtMs);
    }
    EXPECT_EQ(idsOf(journal->findAllUnfinished()), std::vector<std::int64_t>{2});

    const std::int64_t second = journal->begin(1000, {}, 400, 2);
    const std::int64_t first = journal->begin(1000, {}, 500);
    EXPECT_EQ(journal->info(second)->table, 2);
    EXPECT_EQ(journal->info(first)->table, 1);
    EXPECT_EQ(journal->list().front().info.table, 1);
    for (const int bad : {0, -1, EveningInfo::MaxTable + 1}) {
        EXPECT_THROW(journal->begin(1000, {}, 600, bad), std::invalid_argument) << bad;
    }
    EXPECT_EQ(journal->lastEvening(), first);

    // A value no program writes (a damaged file) reads as table 1.
    journal.reset();
    sql("UPDATE evenings SET table_number = 1000000 WHERE id = 3");
    EXPECT_EQ(openJournal()->info(3)->table, 1);

    // The recorder starts its evening at the table it is given.
    EveningRecorder recorder(folder());
    recorder.open();
    recorder.start(1000, {}, 3);
    ASSERT_TRUE(recorder.evening());
    EXPECT_EQ(recorder.journal()->info(*recorder.evening())->table, 3);
}

// Three evenings a crash left, resumed by three recorders of one process,
// each at a table of its own; ended, declined and running evenings are not
// offered.
TEST_F(SeveralTablesTest, EveryUnfinishedEveningIsResumedByItsOwnRecorder)
{
    std::vector<std::int64_t> crashed;
    std::unique_ptr<EveningJournal> running = openJournal();
    {
        std::unique_ptr<EveningJournal> dead = openJournal();
        for (int table = 1; table <= 5; ++table) {
            crashed.push_back(dead->begin(1000 + table, {}, 100 * table, table));
            dead->append(crashed.back(), JournalAction::numberPlayed(table, 100 * table + 1));
        }
        dead->end(crashed[1], 250);
    }  // closed without ending the others, as after a crash
    const std::int64_t ended = crashed[1];
    const std::int64_t declined = crashed[3];
    crashed.erase(crashed.begin() + 3);
    crashed.erase(crashed.begin() + 1);
    running->markNotEnded(declined);
    const std::int64_t open = running->begin(1000, {}, 900, 6);

    std::vector<std::unique_ptr<EveningRecorder>> tables;
    tables.push_back(std::make_unique<EveningRecorder>(folder()));
    tables[0]->open();
    const std::vector<UnfinishedEvening> offered = tables[0]->findAllUnfinished();
    ASSERT_EQ(idsOf(offered), crashed);  // oldest first
    for (const UnfinishedEvening& evening : offered) {
        ASSERT_EQ(evening.actions.size(), 1u);
        EXPECT_EQ(evening.actions[0].number, evening.info.table);
        EXPECT_EQ(evening.info.startBalance, 1000 + evening.info.table);
    }
    for (std::size_t i = 0; i < offered.size(); ++i) {
        if (i > 0) {
            tables.push_back(std::make_unique<EveningRecorder>(folder()));
            tables[i]->open();
            // What the tables before took is no longer offered.
            EXPECT_EQ(idsOf(tables[i]->findAllUnfinished()),
                      std::vector<std::int64_t>(crashed.begin() + static_cast<std::ptrdiff_t>(i), crashed.end()));
            // Nor can it be taken twice.
            EXPECT_FALSE(tables[i]->resume(offered[i - 1].info.id));
        }
        ASSERT_TRUE(tables[i]->resume(offered[i].info.id));
    }
    EXPECT_TRUE(running->findAllUnfinished().empty());
    // A table that records an evening still sees none offered twice.
    EXPECT_TRUE(tables[0]->findAllUnfinished().empty());

    for (std::size_t i = 0; i < tables.size(); ++i) {
        tables[i]->record(JournalAction::numberPlayed(static_cast<Number>(20 + i), 1000));
    }
    // One table closes; the others still hold their evenings.
    ASSERT_TRUE(tables[1]->close());
    EXPECT_EQ(running->statusOf(*running->info(crashed[1])), EveningStatus::Ended);
    EXPECT_EQ(running->statusOf(*running->info(crashed[0])), EveningStatus::Open);
    EXPECT_EQ(running->statusOf(*running->info(crashed[2])), EveningStatus::Open);
    EXPECT_FALSE(running->takeOver(crashed[2]));
    tables.clear();  // the program ends without closing them

    std::unique_ptr<EveningJournal> after = openJournal();
    EXPECT_EQ(idsOf(after->findAllUnfinished()), (std::vector<std::int64_t>{crashed[0], crashed[2]}));
    for (std::size_t i = 0; i < crashed.size(); ++i) {
        const std::vector<JournalAction> actions = after->actions(crashed[i]);
        ASSERT_EQ(actions.size(), 2u);
        EXPECT_EQ(actions[1].number, static_cast<Number>(20 + i));
    }
    EXPECT_EQ(after->statusOf(*after->info(ended)), EveningStatus::Ended);
    EXPECT_EQ(after->statusOf(*after->info(open)), EveningStatus::Open);
}

TEST_F(SeveralTablesTest, AnEndedEveningIsContinuedAndEndsAgain)
{
    std::unique_ptr<EveningJournal> journal = openJournal();
    const std::int64_t id = journal->begin(1000, EveningLimits{std::nullopt, 250, 80}, 100, 2);
    journal->append(id, JournalAction::numberPlayed(5, 110));
    journal->append(id, JournalAction::numberPlayed(7, 120));
    journal->end(id, 200);

    std::unique_ptr<EveningJournal> other = openJournal();
    EveningJournal::Continuation continuation = journal->continueEvening(id, 300);
    ASSERT_EQ(continuation.result, Result::Continued);
    ASSERT_TRUE(continuation.evening);
    EXPECT_EQ(continuation.evening->info.endedAtMs, 200);  // as it was
    EXPECT_EQ(continuation.evening->actions, (std::vector<JournalAction>{JournalAction::numberPlayed(5, 110),
                                                                        JournalAction::numberPlayed(7, 120)}));
    // Running here now: nobody else can continue, resume or delete it.
    EXPECT_EQ(journal->continueEvening(id).result, Result::Open);
    EXPECT_EQ(other->continueEvening(id).result, Result::Open);
    EXPECT_FALSE(other->takeOver(id));
    EXPECT_EQ(other->remove(id), EveningJournal::RemoveResult::Open);
    EXPECT_EQ(other->statusOf(*other->info(id)), EveningStatus::Open);
    EXPECT_EQ(other->continueEvening(id + 1).result, Result::NotFound);

    journal->append(id, JournalAction::numberPlayed(9, 310));
    journal->end(id, 400);
    const EveningInfo info = *other->info(id);
    EXPECT_EQ(info.endedAtMs, 400);
    EXPECT_EQ(info.continued, 1);
    EXPECT_EQ(info.continuedAtMs, 300);
    EXPECT_EQ(info.table, 2);
    EXPECT_EQ(info.limits, (EveningLimits{std::nullopt, 250, 80}));
    EXPECT_EQ(other->summary(id)->figures.coups, 3u);
    EXPECT_EQ(other->actions(id).back(), JournalAction::numberPlayed(9, 310));

    // Continued by another journal, which dies: unfinished then, and
    // offered after the crash like any other.
    ASSERT_EQ(other->continueEvening(id, 500).result, Result::Continued);
    other.reset();
    EXPECT_EQ(journal->statusOf(*journal->info(id)), EveningStatus::NotEnded);
    ASSERT_EQ(idsOf(journal->findAllUnfinished()), std::vector<std::int64_t>{id});
    // An unfinished evening may be continued as well.
    ASSERT_EQ(journal->continueEvening(id, 600).result, Result::Continued);
    journal->end(id, 700);
    EXPECT_EQ(journal->info(id)->continued, 3);
    EXPECT_EQ(journal->info(id)->continuedAtMs, 600);
}

TEST_F(SeveralTablesTest, ARecorderContinuesAnEveningAndGivesItItsNewEnd)
{
    std::int64_t id = 0;
    {
        EveningRecorder first(folder());
        first.open();
        first.start(700, {}, 4);
        first.record(JournalAction::numberPlayed(3, 10));
        id = *first.evening();
        ASSERT_TRUE(first.close());
    }
    std::unique_ptr<EveningJournal> journal = openJournal();
    const std::int64_t firstEnd = *journal->info(id)->endedAtMs;

    EveningRecorder busy(folder());
    busy.open();
    busy.start(1000);
    JournalFailure problem{JournalFailure::Operation::Busy, "x", 1};
    EXPECT_EQ(busy.continueEvening(id, &problem).result, Result::Failed);  // it records its own
    EXPECT_EQ(problem, JournalFailure{});

    EveningRecorder recorder(folder());  // not opened yet: continuing opens the journal
    const EveningJournal::Continuation continuation = recorder.continueEvening(id);
    ASSERT_EQ(continuation.result, Result::Continued);
    EXPECT_EQ(continuation.evening->actions, std::vector<JournalAction>{JournalAction::numberPlayed(3, 10)});
    EXPECT_EQ(recorder.evening(), id);
    EveningRecorder again(folder());
    EXPECT_EQ(again.continueEvening(id).result, Result::Open);

    recorder.record(JournalAction::numberPlayed(4, 20));
    ASSERT_TRUE(recorder.close());
    const EveningInfo info = *journal->info(id);
    EXPECT_GE(*info.endedAtMs, firstEnd);
    EXPECT_EQ(info.continued, 1);
    EXPECT_EQ(info.table, 4);
    EXPECT_EQ(journal->actions(id).size(), 2u);
}

}  // namespace
}  // namespace tavolix
