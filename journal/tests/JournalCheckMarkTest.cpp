// SPDX-License-Identifier: GPL-3.0-or-later
// The start trusts a journal file that the last program to close it found
// undamaged and that nothing touched since, and checks every other one.
#include <gtest/gtest.h>

#include <fstream>
#include <sqlite3.h>
#include <vector>

#include "JournalTestSupport.h"
#include "journal/EveningJournal.h"
#include "journal/JournalCheckMark.h"
#include "platform/Utf8Path.h"

namespace tavolix {
namespace {

namespace fs = std::filesystem;

class JournalCheckMarkTest : public test::TempFolderTest {
protected:
    fs::path file() const { return folder() / EveningJournal::FileName; }
    fs::path mark() const { return folder() / JournalCheckMark::FileName; }

    // A closed journal of one evening of 600 actions, marked as checked a
    // second after its last write (a check of a large file takes that long).
    void writeMarkedJournal()
    {
        {
            EveningJournal::Opened opened = EveningJournal::open(folder());
            ASSERT_TRUE(opened.journal) << opened.error;
            const std::int64_t id = opened.journal->begin(1000);
            for (const JournalAction& action : test::mixedEvening(600)) {
                opened.journal->append(id, action);
            }
            opened.journal->end(id);
        }
        ASSERT_TRUE(fs::exists(mark()));
        fs::last_write_time(mark(), fs::last_write_time(file()) + std::chrono::seconds(1));
        ASSERT_TRUE(JournalCheckMark::trusts(folder()));
    }

    // Overwrites the third page, as a disk or another tool might.
    void damage()
    {
        std::fstream bytes(file(), std::ios::in | std::ios::out | std::ios::binary);
        bytes.seekp(4096 * 2);
        bytes << std::string(4096, '\xa5');
    }
};

TEST_F(JournalCheckMarkTest, TrustsOnlyAFileUntouchedSinceItsCheck)
{
    struct Case {
        const char* name;
        void (*touch)(const fs::path& file, const fs::path& mark);
        bool trusted;
    };
    const Case cases[] = {
        {"untouched", [](const fs::path&, const fs::path&) {}, true},
        {"written since",
         [](const fs::path& file, const fs::path&) {
             fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(2));
         },
         false},
        // Written in the tick the mark was written in: its time cannot tell.
        {"written in the tick of the mark",
         [](const fs::path& file, const fs::path& mark) { fs::last_write_time(file, fs::last_write_time(mark)); },
         false},
        {"grown", [](const fs::path& file, const fs::path&) { std::ofstream(file, std::ios::app) << 'x'; }, false},
        {"a -wal beside it", [](const fs::path& file, const fs::path&) { std::ofstream(fs::path(file) += "-wal"); },
         false},
        {"mark unreadable", [](const fs::path&, const fs::path& mark) {
             const auto time = fs::last_write_time(mark);
             std::ofstream(mark) << "x y";
             fs::last_write_time(mark, time);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder());
        writeMarkedJournal();
        const auto untouched = fs::last_write_time(file());
        c.touch(file(), mark());
        EXPECT_EQ(JournalCheckMark::trusts(folder()), c.trusted);
        if (!c.trusted) {
            // Damage that came with the change is found by the check after
            // the next open, and the start after that sets the file aside.
            damage();
            if (std::string(c.name) == "written in the tick of the mark") {
                fs::last_write_time(file(), fs::last_write_time(mark()));
            } else if (std::string(c.name) != "written since") {
                fs::last_write_time(file(), untouched);
            }
            {
                const EveningJournal::Opened opened = EveningJournal::open(folder());
                ASSERT_TRUE(opened.journal) << opened.error;
                EXPECT_FALSE(opened.damaged);
                EXPECT_TRUE(opened.journal->checkReport(true).damage);
            }
            const EveningJournal::Opened opened = EveningJournal::open(folder());
            ASSERT_TRUE(opened.journal) << opened.error;
            EXPECT_TRUE(opened.damaged);
            EXPECT_FALSE(opened.keptDamagedFile.empty());
        }
    }
}

TEST_F(JournalCheckMarkTest, OnlyTheLastToCloseMarksAndADamagedFileIsNotMarked)
{
    writeMarkedJournal();
    EveningJournal::Opened first = EveningJournal::open(folder());
    ASSERT_TRUE(first.journal);
    EXPECT_FALSE(first.damaged);
    {
        EveningJournal::Opened second = EveningJournal::open(folder());
        ASSERT_TRUE(second.journal);
        second.journal->end(second.journal->begin(500));
    }
    // The second closed while the first has the file open: no new mark,
    // and the old one no longer matches.
    EXPECT_FALSE(JournalCheckMark::trusts(folder()));
    first.journal.reset();
    EXPECT_TRUE(fs::exists(mark()));

    // Damaged while nobody had it open, with its time put back: closing a
    // journal of it finds the damage and takes the mark away.
    fs::last_write_time(mark(), fs::last_write_time(file()) + std::chrono::seconds(1));
    const auto time = fs::last_write_time(file());
    damage();
    fs::last_write_time(file(), time);
    JournalCheckMark::checkAndMark(folder());
    EXPECT_FALSE(fs::exists(mark()));
    const EveningJournal::Opened opened = EveningJournal::open(folder());
    EXPECT_TRUE(opened.damaged);
}

// A file not trusted is checked after the open, on a thread of its own,
// while the evening is recorded. Undamaged: the close marks it and the next
// start trusts it. Damaged: nothing recorded meanwhile is lost, the next
// start sets the file aside with it, and no mark is written.
TEST_F(JournalCheckMarkTest, ChecksAnUntrustedFileAfterTheOpen)
{
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged);
        fs::remove_all(folder());
        {
            EveningJournal::Opened opened = EveningJournal::open(folder());
            ASSERT_TRUE(opened.journal) << opened.error;
            opened.journal->importEvenings(std::vector<ImportedEvening>(20, {1000, test::mixedEvening(300)}));
        }
        fs::remove(mark());  // as after a crash
        if (damaged) {
            // A page of the old evenings' actions, far from the schema, the
            // roots of the tables and the last pages, where the evening
            // played now goes.
            const std::uintmax_t pages = fs::file_size(file()) / 4096;
            ASSERT_GT(pages, 12u);
            std::fstream bytes(file(), std::ios::in | std::ios::out | std::ios::binary);
            bytes.seekp(static_cast<std::streamoff>(pages / 2 * 4096));
            bytes << std::string(4096, '\xa5');
        }
        const std::vector<JournalAction> played = test::mixedEvening(30);
        std::int64_t id = 0;
        {
            EveningJournal::Opened opened = EveningJournal::open(folder());
            ASSERT_TRUE(opened.journal) << opened.error;
            EXPECT_FALSE(opened.damaged);
            id = opened.journal->begin(1000);
            for (const JournalAction& action : played) {
                opened.journal->append(id, action);
            }
            const EveningJournal::CheckReport report = opened.journal->checkReport(true);
            EXPECT_FALSE(report.running);
            EXPECT_EQ(report.damage.has_value(), damaged);
            EXPECT_EQ(fs::exists(folder() / JournalCheckMark::DamagedFileName), damaged);
            EXPECT_FALSE(opened.journal->checkReport().damage);  // told once
            // Recording goes on in the file as it is.
            opened.journal->append(id, JournalAction::numberPlayed(7));
            EXPECT_EQ(opened.journal->actions(id).size(), played.size() + 1);
            opened.journal->end(id);
        }
        EXPECT_EQ(fs::exists(mark()), !damaged);
        EXPECT_EQ(JournalCheckMark::trusts(folder()), !damaged);

        EveningJournal::Opened next = EveningJournal::open(folder());
        ASSERT_TRUE(next.journal) << next.error;
        EXPECT_EQ(next.damaged, damaged);
        EXPECT_FALSE(next.journal->checkReport().running);  // trusted, or checked before the open
        EXPECT_FALSE(fs::exists(folder() / JournalCheckMark::DamagedFileName));
        if (!damaged) {
            EXPECT_EQ(next.journal->actions(id).size(), played.size() + 1);
            continue;
        }
        // The evening recorded after the damage is in the kept file.
        ASSERT_FALSE(next.keptDamagedFile.empty());
        EXPECT_FALSE(next.journal->lastEvening());
        sqlite3* kept = nullptr;
        ASSERT_EQ(sqlite3_open_v2(Utf8Path::text(next.keptDamagedFile).c_str(), &kept, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        sqlite3_stmt* count = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(kept, "SELECT count(*) FROM actions WHERE evening = ?", -1, &count, nullptr),
                  SQLITE_OK);
        sqlite3_bind_int64(count, 1, id);
        ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int64(count, 0), static_cast<std::int64_t>(played.size() + 1));
        sqlite3_finalize(count);
        sqlite3_close(kept);
    }
}

// The program ends while the check still reads the file: the check is
// interrupted, its thread ends, and the close checks and marks the file as
// it always does.
TEST_F(JournalCheckMarkTest, QuittingDuringTheCheckEndsItsThread)
{
    {
        EveningJournal::Opened opened = EveningJournal::open(folder());
        ASSERT_TRUE(opened.journal) << opened.error;
        const std::vector<JournalAction> evening = test::mixedEvening(300);
        const std::vector<ImportedEvening> evenings(300, ImportedEvening{1000, evening});
        opened.journal->importEvenings(evenings);
    }
    int stoppedRunning = 0;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        fs::remove(mark());
        EveningJournal::Opened opened = EveningJournal::open(folder());
        ASSERT_TRUE(opened.journal) << opened.error;
        opened.journal->startCheck();
        stoppedRunning += opened.journal->checkReport().running;
        if (round == 1) {
            opened.journal->end(opened.journal->begin(1000));
        }
        opened.journal.reset();
        EXPECT_TRUE(JournalCheckMark::trusts(folder()));
        EXPECT_FALSE(fs::exists(folder() / JournalCheckMark::DamagedFileName));
    }
    // The check of 300 evenings takes far longer than the step from the
    // open to the end.
    EXPECT_GT(stoppedRunning, 0);
}

}  // namespace
}  // namespace tavolix
