// SPDX-License-Identifier: GPL-3.0-or-later
// A deleted evening's disk space given back: in steps in a file made in
// incremental auto-vacuum mode, by one rewrite in an older file, beside a
// reader of another program, and stopped unharmed by the close.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "JournalFolderTest.h"
#include "journal/EveningJournal.h"
#include "journal/JournalCompaction.h"
#include "platform/Utf8Path.h"

namespace tavolix {
namespace {

namespace fs = std::filesystem;

class CompactionTest : public test::JournalFolderTest {
protected:
    fs::path file() const { return folder() / EveningJournal::FileName; }

    std::int64_t pragma(const char* name)
    {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(Utf8Path::text(file()).c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, (std::string("PRAGMA ") + name).c_str(), -1, &statement, nullptr);
        const std::int64_t value = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return value;
    }

    // A played evening of 300 coups and an imported one of `coups`; the
    // imported one's id.
    std::int64_t fill(EveningJournal& journal, int coups)
    {
        kept_ = journal.begin(1000);
        for (int c = 0; c < 300; ++c) {
            journal.append(kept_, JournalAction::numberPlayed(static_cast<Number>(c % 37)));
        }
        journal.end(kept_);
        std::vector<ImportedEvening> large(1);
        large[0].startBalance = 1000;
        for (int c = 0; c < coups; ++c) {
            large[0].actions.push_back(JournalAction::numberPlayed(static_cast<Number>((c * 13) % 37), 1));
        }
        return journal.importEvenings(large).front();
    }

    void expectKeptEvening(EveningJournal& journal)
    {
        const std::optional<EveningSummary> summary = journal.summary(kept_);
        ASSERT_TRUE(summary);
        EXPECT_EQ(summary->figures.coups, 300U);
    }

    std::int64_t kept_ = 0;
};

TEST_F(CompactionTest, ANewFileGivesTheSpaceOfADeletedEveningBackInSteps)
{
    EveningJournal::Opened opened = EveningJournal::open(folder());
    ASSERT_TRUE(opened.journal) << opened.error;
    EXPECT_EQ(pragma("auto_vacuum"), 2);  // incremental
    const std::int64_t large = fill(*opened.journal, 500'000);
    const std::int64_t before = pragma("page_count");
    ASSERT_GT(before, 3 * JournalCompaction::StepPages);  // several steps

    EXPECT_EQ(opened.journal->compaction(), nullptr);
    ASSERT_EQ(opened.journal->remove(large), EveningJournal::RemoveResult::Removed);
    ASSERT_NE(opened.journal->compaction(), nullptr);
    const JournalCompaction::Result result = opened.journal->compaction()->wait();
    EXPECT_FALSE(result.converted);
    EXPECT_EQ(result.pagesBefore, before);
    EXPECT_EQ(result.freeAfter, 0);
    EXPECT_LT(result.pagesAfter, 40);
    EXPECT_LT(fs::file_size(file()), 40U * 4096U);
    EXPECT_TRUE(opened.journal->actions(large).empty());  // deleted beside the recording, in chunks
    expectKeptEvening(*opened.journal);

    // Recording goes on, and a second delete gives its space back too.
    const std::int64_t again = fill(*opened.journal, 20'000);
    ASSERT_EQ(opened.journal->remove(again), EveningJournal::RemoveResult::Removed);
    EXPECT_EQ(opened.journal->compaction()->wait().freeAfter, 0);
    EXPECT_EQ(opened.journal->list().size(), 2U);
}

// A file without auto-vacuum, as made before, is rewritten once into the
// incremental mode while the evenings it keeps are few, and its space is
// given back; another program reading it meanwhile reads on.
TEST_F(CompactionTest, AnOlderFileIsRewrittenOnceBesideAReader)
{
    std::int64_t large = 0;
    {
        EveningJournal::Opened opened = EveningJournal::open(folder());
        ASSERT_TRUE(opened.journal) << opened.error;
        large = fill(*opened.journal, 100'000);
    }
    sql("PRAGMA auto_vacuum = NONE; VACUUM");
    ASSERT_EQ(pragma("auto_vacuum"), 0);
    EveningJournal::Opened opened = EveningJournal::open(folder());
    ASSERT_TRUE(opened.journal) << opened.error;
    EveningJournal::Opened reader = EveningJournal::open(folder(), EveningJournal::Mode::ReadOnly);
    ASSERT_TRUE(reader.journal) << reader.error;
    ASSERT_EQ(reader.journal->list().size(), 2U);

    ASSERT_EQ(opened.journal->remove(large), EveningJournal::RemoveResult::Removed);
    const JournalCompaction::Result result = opened.journal->compaction()->wait();
    EXPECT_TRUE(result.converted);
    EXPECT_EQ(result.freeAfter, 0);
    EXPECT_EQ(pragma("auto_vacuum"), 2);
    EXPECT_LT(result.pagesAfter, 40);
    expectKeptEvening(*opened.journal);
    expectKeptEvening(*reader.journal);
    EXPECT_EQ(reader.journal->list().size(), 1U);
}

// Closed while it gives the space back: stopped at once, and the file
// holds what it held; what was left is given back with the next evening
// deleted.
TEST_F(CompactionTest, TheCloseStopsItAndLosesNothing)
{
    std::int64_t large = 0;
    {
        EveningJournal::Opened opened = EveningJournal::open(folder());
        ASSERT_TRUE(opened.journal) << opened.error;
        large = fill(*opened.journal, 300'000);
        ASSERT_EQ(opened.journal->remove(large), EveningJournal::RemoveResult::Removed);
    }
    EveningJournal::Opened opened = EveningJournal::open(folder());
    ASSERT_TRUE(opened.journal) << opened.error;
    EXPECT_FALSE(opened.damaged);
    ASSERT_EQ(opened.journal->list().size(), 1U);
    expectKeptEvening(*opened.journal);
    // The work after the open gives it back.
    opened.journal->startCheck();
    ASSERT_NE(opened.journal->compaction(), nullptr);
    EXPECT_EQ(opened.journal->compaction()->wait().freeAfter, 0);
    EXPECT_TRUE(opened.journal->actions(large).empty());

    // As a program that died while deleting leaves them, in any case.
    sql("INSERT INTO actions VALUES (9999, 0, 5, 0, NULL), (9999, 1, 6, 0, NULL)");
    ASSERT_EQ(opened.journal->actions(9999).size(), 2U);
    const std::int64_t small = opened.journal->begin(1000);
    opened.journal->append(small, JournalAction::numberPlayed(3));
    opened.journal->end(small);
    ASSERT_EQ(opened.journal->remove(small), EveningJournal::RemoveResult::Removed);
    EXPECT_EQ(opened.journal->compaction()->wait().freeAfter, 0);
    EXPECT_TRUE(opened.journal->actions(large).empty());
    EXPECT_TRUE(opened.journal->actions(9999).empty());
    EXPECT_LT(pragma("page_count"), 40);
    expectKeptEvening(*opened.journal);
}

}  // namespace
}  // namespace tavolix
