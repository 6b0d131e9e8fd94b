// SPDX-License-Identifier: GPL-3.0-or-later
// The start trusts a journal file that the last program to close it found
// undamaged and that nothing touched since, and checks every other one.
#include <gtest/gtest.h>

#include <fstream>

#include "JournalTestSupport.h"
#include "journal/EveningJournal.h"
#include "journal/JournalCheckMark.h"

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
            // Damage that came with the change is found at the next start.
            damage();
            if (std::string(c.name) == "written in the tick of the mark") {
                fs::last_write_time(file(), fs::last_write_time(mark()));
            } else if (std::string(c.name) != "written since") {
                fs::last_write_time(file(), untouched);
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

}  // namespace
}  // namespace tavolix
