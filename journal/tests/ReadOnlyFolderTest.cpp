// SPDX-License-Identifier: GPL-3.0-or-later
// A data folder that cannot be written (a read-only medium): its evenings
// are still listed and exported, and every change says that nothing new is
// recorded, in facts the window words in German.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdio>

#include "JournalTestSupport.h"
#include "journal/EveningJournal.h"
#include "journal/EveningRecorder.h"
#include "journal/JournalError.h"
#include "journal/PermanenceExport.h"
#include "journal/SharedJournal.h"
#include "platform/Utf8Path.h"

namespace tavolix {
namespace {

namespace fs = std::filesystem;

#ifndef _WIN32

// One ended evening of three numbers is written, then a forked child makes the data folder
// read-only and checks that the journal there can still be read while each change tried is
// refused. The parent learns the outcome from the child's exit status alone. A child is needed
// because the mount namespace root uses belongs to the process that enters it, so the test
// program's own view of the folder stays writable.
constexpr int CannotMakeReadOnly = 3;

// Makes `folder` unwritable for this process: for root, whom permissions do
// not stop, a read-only bind mount in a mount namespace of its own.
bool makeReadOnly(const fs::path& folder)
{
    // Dropping the write bit stops new files in the folder, while read and execute keep it
    // listable and its files reachable.
    if (::geteuid() != 0) {
        std::error_code error;
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace, error);
        return !error;
    }
    const std::string path = Utf8Path::text(folder);
    // The order matters: the process first gets its own mount table, then cuts propagation so that
    // nothing reaches the system's mounts. The folder is bound onto itself to become a mount
    // point, and only the remount makes it read-only, since Linux ignores that flag on the first
    // bind. The first failing step ends the chain with false.
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

// The checks, in a child process; the number of those that failed.
int readOnlyChecks(const fs::path& folder, std::int64_t evening)
{
    if (!makeReadOnly(folder)) {
        return CannotMakeReadOnly;
    }
    int failed = 0;
    // Counts instead of asserting: a gtest failure recorded in the child would stay in the child's
    // copy of the framework. Later checks still run after a failed one.
    const auto check = [&failed](bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "failed: %s\n", what);
            ++failed;
        }
    };
    // True only for a JournalError that names both the read-only operation and this very folder; a
    // change that goes through gives false.
    const auto refusedAsReadOnly = [&](auto change) {
        try {
            change();
        } catch (const JournalError& e) {
            return e.failure().operation == JournalFailure::Operation::ReadOnlyFolder && e.failure().path == folder;
        }
        return false;
    };
    auto shared = std::make_shared<SharedJournal>(folder);
    // Opening is expected to succeed without write access; the error text is printed only when no
    // journal came of it.
    const EveningJournal::Opened opened = shared->open();
    EveningJournal* journal = shared->get();
    check(journal != nullptr, "opened");
    if (journal == nullptr) {
        std::fprintf(stderr, "%s\n", opened.error.c_str());
        return failed;
    }
    check(journal->unwritable() && journal->unwritable()->operation == JournalFailure::Operation::ReadOnlyFolder,
          "unwritable");
    const std::vector<EveningSummary> listed = journal->list();
    check(listed.size() == 1 && listed.front().figures.coups == 3, "listed");
    const std::optional<EveningInfo> info = journal->info(evening);
    check(info && PermanenceExport::text(*info, journal->actions(evening)).find("4 5 6") != std::string::npos,
          "exported");
    check(refusedAsReadOnly([&] { journal->begin(1000); }), "begin refused");
    check(refusedAsReadOnly([&] { journal->remove(evening); }), "remove refused");
    check(refusedAsReadOnly([&] { journal->continueEvening(evening); }), "continue refused");
    std::vector<ImportedEvening> imported(1);
    imported[0].actions = {JournalAction::numberPlayed(1)};
    check(refusedAsReadOnly([&] { journal->importEvenings(imported); }), "import refused");
    // A table says so at its start, and plays on.
    EveningRecorder recorder(shared);
    // Unlike the journal's own calls above, the recorder reports the refusal as a value in
    // `change`.
    const EveningRecorder::Opening opening = recorder.open();
    check(opening.change && opening.change->state == EveningRecorder::State::Failing &&
              opening.change->failure.operation == JournalFailure::Operation::ReadOnlyFolder,
          "the table told");
    // Still just the parent's evening: no refused call left a row behind.
    check(journal->list().size() == 1, "nothing recorded");
    return failed;
}

class ReadOnlyFolderTest : public test::TempFolderTest {};

TEST_F(ReadOnlyFolderTest, ListsAndExportsItsEveningsAndRecordsNothing)
{
    std::int64_t evening = 0;
    {
        // The block closes this journal before the fork, so the child does not inherit it open.
        EveningJournal::Opened opened = EveningJournal::open(folder());
        ASSERT_TRUE(opened.journal) << opened.error;
        evening = opened.journal->begin(1000);
        for (const Number n : {4, 5, 6}) {
            opened.journal->append(evening, JournalAction::numberPlayed(n));
        }
        opened.journal->end(evening);
    }
    // Empties the stdio buffers, so the child gets no copy of pending output.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::_exit(readOnlyChecks(folder(), evening));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    std::error_code ignored;
    // Undoes the permission change, which unlike the mount outlives the child; without it the
    // folder's files could not be removed at teardown.
    fs::permissions(folder(), fs::perms::owner_all, fs::perm_options::replace, ignored);
    // A child killed by a signal has no exit status to read below.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == CannotMakeReadOnly) {
        GTEST_SKIP() << "the folder cannot be made read-only here (root without a mount namespace)";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << "checks failed in the child, see its output";
}

#endif

}  // namespace
}  // namespace tavolix
