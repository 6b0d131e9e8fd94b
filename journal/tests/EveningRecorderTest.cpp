// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fstream>
#include <sqlite3.h>
#ifndef _WIN32
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "JournalTestSupport.h"
#include "journal/EveningRecorder.h"
#include "platform/Utf8Path.h"

namespace tavolix {
namespace {

namespace fs = std::filesystem;
using Change = EveningRecorder::Change;
using State = EveningRecorder::State;

class EveningRecorderTest : public test::TempFolderTest {
protected:
    // A parent folder that cannot be written: recording fails with the
    // reason, and what waits is written once the permission is back (the
    // folder itself would simply be given mode 0700 again, being the
    // player's own). Needs a user whom permissions stop.
#ifndef _WIN32
    void checkPermissionIsBack(const fs::path& parent)
    {
        fs::permissions(parent, fs::perms(0500));
        ASSERT_NE(access(parent.c_str(), W_OK), 0);
        EveningRecorder recorder(folder());
        const std::optional<Change> change = recorder.open().change;
        ASSERT_TRUE(change);
        EXPECT_EQ(change->state, State::Failing);
        EXPECT_NE(change->reason.find("Permission denied"), std::string::npos) << change->reason;
        EXPECT_FALSE(recorder.start(1000));
        EXPECT_FALSE(recorder.record(JournalAction::numberPlayed(4, 1)));
        EXPECT_EQ(recorder.pendingActions(), 1u);

        fs::permissions(parent, fs::perms(0700));
        EXPECT_EQ(recorder.record(JournalAction::numberPlayed(5, 2)), (Change{State::Recording, {}, {}}));
        EXPECT_EQ(recorded(folder()), (std::vector<JournalAction>{JournalAction::numberPlayed(4, 1),
                                                                  JournalAction::numberPlayed(5, 2)}));
    }
#endif

    // What the file in `in` holds for the only evening in it.
    std::vector<JournalAction> recorded(const fs::path& in, std::int32_t* startBalance = nullptr)
    {
        EveningJournal::Opened opened = EveningJournal::open(in, EveningJournal::Mode::ReadOnly);
        EXPECT_TRUE(opened.journal) << opened.error;
        const std::optional<std::int64_t> id = opened.journal->lastEvening();
        EXPECT_TRUE(id);
        if (!id) {
            return {};
        }
        if (startBalance != nullptr) {
            *startBalance = opened.journal->info(*id)->startBalance;
        }
        return opened.journal->actions(*id);
    }
};

TEST_F(EveningRecorderTest, RecordsAndClosesAnEvening)
{
    const std::vector<JournalAction> actions = test::mixedEvening(40);
    EveningRecorder recorder(folder());
    EXPECT_TRUE(recorder.open().keptDamagedFile.empty());
    EXPECT_TRUE(recorder.findAllUnfinished().empty());
    EXPECT_FALSE(recorder.start(750));
    for (const JournalAction& action : actions) {
        EXPECT_FALSE(recorder.record(action));
    }
    EXPECT_FALSE(recorder.record(JournalAction::numberPlayed(37)));  // no action of the game
    EXPECT_TRUE(recorder.close());
    EXPECT_EQ(recorder.state(), State::Recording);

    std::int32_t startBalance = 0;
    EXPECT_EQ(recorded(folder(), &startBalance), actions);
    EXPECT_EQ(startBalance, 750);
    EveningJournal::Opened opened = EveningJournal::open(folder());
    EXPECT_EQ(opened.journal->list().at(0).status, EveningStatus::Ended);
}

// The data folder cannot be created because a file stands where its parent
// should be (a failure even root cannot write through); then the file is
// replaced by a folder, as when a full or missing disk is back.
TEST_F(EveningRecorderTest, KeepsWhatItCouldNotWriteUntilTheFolderIsBack)
{
    fs::create_directories(root_ / "data");
    std::ofstream(root_ / "data" / "tavolix") << "a file, not a folder";
    const fs::path blocked = root_ / "data" / "tavolix" / "inner";

    EveningRecorder recorder(blocked);
    const EveningRecorder::Opening opening = recorder.open();
    ASSERT_TRUE(opening.change);
    EXPECT_EQ(opening.change->state, State::Failing);
    EXPECT_NE(opening.change->reason.find("Not a directory"), std::string::npos) << opening.change->reason;

    const std::vector<JournalAction> actions = test::mixedEvening(30);
    EXPECT_FALSE(recorder.start(600));  // already reported
    for (std::size_t i = 0; i + 1 < actions.size(); ++i) {
        EXPECT_FALSE(recorder.record(actions[i]));
    }
    EXPECT_EQ(recorder.state(), State::Failing);
    EXPECT_EQ(recorder.pendingActions(), actions.size() - 1);
    EXPECT_FALSE(recorder.evening());
    EXPECT_FALSE(recorder.close());

    fs::remove(root_ / "data" / "tavolix");
    fs::create_directories(blocked);
    EXPECT_EQ(recorder.record(actions.back()), (Change{State::Recording, {}, {}}));
    EXPECT_EQ(recorder.pendingActions(), 0u);
    EXPECT_TRUE(recorder.close());

    std::int32_t startBalance = 0;
    EXPECT_EQ(recorded(blocked, &startBalance), actions);
    EXPECT_EQ(startBalance, 600);
}

// Another program holds the write lock of the file longer than a coup may
// wait: recording fails with SQLite's reason, and resumes without a gap
// once the lock is gone.
TEST_F(EveningRecorderTest, KeepsWhatItCouldNotWriteWhileTheFileIsLocked)
{
    EveningRecorder recorder(folder());
    recorder.open();
    EXPECT_FALSE(recorder.start(1000));
    EXPECT_FALSE(recorder.record(JournalAction::numberPlayed(1, 1)));

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Utf8Path::text(folder() / EveningJournal::FileName).c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    const std::optional<Change> failing = recorder.record(JournalAction::numberPlayed(2, 2));
    ASSERT_TRUE(failing);
    EXPECT_EQ(failing->state, State::Failing);
    EXPECT_NE(failing->reason.find("locked"), std::string::npos) << failing->reason;
    EXPECT_FALSE(recorder.record(JournalAction::undo(3)));  // reported once
    EXPECT_EQ(recorder.pendingActions(), 2u);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(recorder.record(JournalAction::reset(4)), (Change{State::Recording, {}, {}}));
    EXPECT_EQ(recorded(folder()), (std::vector<JournalAction>{JournalAction::numberPlayed(1, 1),
                                                              JournalAction::numberPlayed(2, 2), JournalAction::undo(3),
                                                              JournalAction::reset(4)}));
}

// A program that ends while the journal still refuses its last coups, with
// nobody left to ask: the evening is kept as a permanence file in the data
// folder, and the next start names it, once.
TEST_F(EveningRecorderTest, KeepsAnEveningItCouldNotEndAsAPermanenceFile)
{
    EveningRecorder recorder(folder());
    recorder.open();
    EXPECT_FALSE(recorder.start(1000));
    EXPECT_FALSE(recorder.record(JournalAction::numberPlayed(17, 1)));
    EXPECT_FALSE(recorder.keepUnwritten(2));  // nothing waits: nothing to keep

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Utf8Path::text(folder() / EveningJournal::FileName).c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    recorder.record(JournalAction::numberPlayed(5, 2));
    recorder.record(JournalAction::numberPlayed(36, 3));
    EXPECT_FALSE(recorder.close());
    const std::optional<fs::path> kept = recorder.keepUnwritten(1'765'000'000'000);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->parent_path(), folder());

    const std::vector<fs::path> named = EveningRecorder(folder()).open().unwrittenEvenings;
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named.front(), *kept);
    EXPECT_EQ(Utf8Path::text(named.front().filename()).rfind("Abend-nicht-aufgezeichnet-", 0), 0u) << named.front();
    std::ifstream in(named.front());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("17 5 36"), std::string::npos) << text;
    EXPECT_TRUE(EveningRecorder(folder()).open().unwrittenEvenings.empty());
}

// The data folder cannot be made in a parent without write permission.
TEST_F(EveningRecorderTest, KeepsWhatItCouldNotWriteUntilThePermissionIsBack)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no Unix permission bits: a folder's read-only attribute does not stop anybody "
                    "from creating files in it";
#else
    const fs::path parent = folder().parent_path();
    fs::create_directories(parent);
    if (geteuid() == 0) {
        // Root writes through permissions: the check runs in a child
        // process that has become an ordinary user (nobody) and owns the
        // test's folder.
        for (const fs::path& path : {root_, parent}) {
            ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
        }
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const bool user = setgroups(0, nullptr) == 0 && setresgid(65534, 65534, 65534) == 0
                              && setresuid(65534, 65534, 65534) == 0;
            if (!user) {
                _exit(3);
            }
            checkPermissionIsBack(parent);
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the check as an ordinary user failed (its output is above)";
        return;
    }
    checkPermissionIsBack(parent);
#endif
}

TEST_F(EveningRecorderTest, ResumesAnEveningOfADeadProgram)
{
    {
        EveningRecorder crashed(folder());
        crashed.open();
        crashed.start(900);
        crashed.record(JournalAction::numberPlayed(11, 1));
        crashed.record(JournalAction::numberPlayed(12, 2));
    }  // never closed
    EveningRecorder recorder(folder());
    recorder.open();
    const std::vector<UnfinishedEvening> offers = recorder.findAllUnfinished();
    ASSERT_EQ(offers.size(), 1u);
    const UnfinishedEvening* unfinished = &offers.front();
    EXPECT_EQ(unfinished->info.startBalance, 900);
    ASSERT_TRUE(recorder.resume(unfinished->info.id));
    EXPECT_EQ(recorder.evening(), unfinished->info.id);
    recorder.record(JournalAction::undo(3));
    EXPECT_TRUE(recorder.close());
    EXPECT_EQ(recorded(folder()), (std::vector<JournalAction>{JournalAction::numberPlayed(11, 1),
                                                              JournalAction::numberPlayed(12, 2),
                                                              JournalAction::undo(3)}));

    // Declined: stays unfinished, never offered again.
    {
        EveningRecorder crashed(folder());
        crashed.open();
        crashed.record(JournalAction::numberPlayed(5));
    }
    EveningRecorder next(folder());
    next.open();
    const std::vector<UnfinishedEvening> offered = next.findAllUnfinished();
    ASSERT_EQ(offered.size(), 1u);
    next.decline(offered.front().info.id);
    EXPECT_TRUE(next.findAllUnfinished().empty());
    EXPECT_EQ(next.journal()->statusOf(offered.front().info), EveningStatus::NotEnded);
}

}  // namespace
}  // namespace tavolix
