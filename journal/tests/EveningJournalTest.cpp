// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <fstream>
#include <regex>
#include <sqlite3.h>
#include <thread>
#ifdef _WIN32
#include "DyingProgram.h"
#else
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "JournalFolderTest.h"
#include "JournalTestSupport.h"
#include "journal/DataDirectory.h"
#include "journal/EveningJournal.h"
#include "journal/EveningLock.h"
#include "journal/JournalError.h"
#include "journal/EveningRecorder.h"
#include "stats/EveningStatistics.h"
#include "stats/SessionStatistics.h"
#include "platform/Utf8Path.h"

namespace tavolix {
namespace {

namespace fs = std::filesystem;
using test::mixedEvening;

// The newest of the evenings findAllUnfinished() offers; nothing when it
// offers none.
std::optional<UnfinishedEvening> newestUnfinished(EveningJournal& journal)
{
    // findAllUnfinished() gives its evenings with the newest last, so the newest is the back of
    // the vector. It is moved out, as the vector is local and goes away with the return. With two
    // unfinished evenings of ids 4 and 7, evening 7 comes back.
    std::vector<UnfinishedEvening> all = journal.findAllUnfinished();
    if (all.empty()) {
        return std::nullopt;
    }
    return std::move(all.back());
}

// The fixture for the tests that look into the journal's folder by file name. The base class
// supplies the folder, openJournal() and the raw sql() that the tests below build on.
class EveningJournalTest : public test::JournalFolderTest {
protected:
    // The names are sorted because a directory iterator gives them in no fixed order. Two listings
    // can then be compared with ==, and a literal list to compare with must be sorted too. The
    // folder has to exist, or the iterator throws.
    std::vector<std::string> filesInFolder() const
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(EveningJournalTest, RecordsEveningsThatReplayAsPlayed)
{
    // Two evenings are needed: one that is ended and has no limits, and one with limits that stays
    // open. The second must not change what is read back for the first.
    const std::vector<JournalAction> first = mixedEvening(300);
    const std::vector<JournalAction> second = {JournalAction::numberPlayed(5, 10), JournalAction::reset(11)};
    std::int64_t firstId = 0;
    std::int64_t secondId = 0;
    {
        // The block destroys this journal before the next one opens, so everything checked below
        // has come back from the file and not from the memory of the journal that wrote it.
        std::unique_ptr<EveningJournal> journal = openJournal();
        firstId = journal->begin(800, {}, 1000);
        for (const JournalAction& action : first) {
            journal->append(firstId, action);
        }
        journal->end(firstId, 2000);
        secondId = journal->begin(1000, EveningLimits{200, 300, 500}, 3000);
        for (const JournalAction& action : second) {
            journal->append(secondId, action);
        }
        // The wheel's numbers end at 36, so 37 is refused, and so is an action for an evening
        // already ended. The comparisons with first and second after the reopening also show that
        // neither refused call left a row behind.
        EXPECT_THROW(journal->append(secondId, JournalAction::numberPlayed(37)), std::invalid_argument);
        EXPECT_THROW(journal->append(firstId, JournalAction::reset()), std::invalid_argument);
        // Left open: this journal's "program" ends without ending it.
    }

    std::unique_ptr<EveningJournal> journal = openJournal();
    EXPECT_EQ(journal->actions(firstId), first);
    EXPECT_EQ(journal->actions(secondId), second);
    EXPECT_EQ(journal->lastEvening(), secondId);

    const std::vector<EveningSummary> list = journal->list();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].info.id, secondId);  // newest first
    // The status is not a stored flag alone: the evening has no end time, and the journal that
    // held it open is gone, so it counts as NotEnded and no longer as Open.
    EXPECT_EQ(list[0].status, EveningStatus::NotEnded);
    EXPECT_EQ(list[0].info.limits, (EveningLimits{200, 300, 500}));
    EXPECT_FALSE(list[0].info.endedAtMs);
    const EveningSummary& ended = list[1];
    EXPECT_EQ(ended.status, EveningStatus::Ended);
    EXPECT_EQ(ended.info.startedAtMs, 1000);
    EXPECT_EQ(ended.info.endedAtMs, 2000);
    EXPECT_EQ(ended.info.startBalance, 800);

    // The figures are those of the evening played directly.
    GameSession played;
    // The same actions go straight into a GameSession, without the journal, from the same 800
    // pieces as begin() was given. Another start balance here would shift the expected final
    // balance.
    played.startUp(800);
    for (const JournalAction& action : first) {
        test::play(played, action);
    }
    SessionStatistics statistics(800);
    for (const GameSession::Coup& coup : played.coups()) {
        statistics.record({coup.number, coup.stake, coup.win}, coup.balance);
    }
    // Guards the comparisons that follow: without a single hit, piecesWon would be 0 on both sides
    // and would agree whatever the journal did.
    EXPECT_GT(statistics.hits(), 0u);
    EXPECT_EQ(ended.figures.coups, statistics.coups());
    EXPECT_EQ(ended.figures.bets, statistics.bets());
    EXPECT_EQ(ended.figures.hits, statistics.hits());
    EXPECT_EQ(ended.figures.piecesStaked, statistics.piecesStaked());
    EXPECT_EQ(ended.figures.piecesWon, statistics.piecesWon());
    EXPECT_EQ(ended.figures.net, statistics.net());
    // The expected balance is taken from the bank of the played game and not from the statistics,
    // so a mistake shared by the statistics and the summary would still show up here.
    EXPECT_EQ(ended.figures.finalBalance, played.game().bank().SaldoNeu());
    EXPECT_EQ(ended.skippedActions, 0u);
}

TEST_F(EveningJournalTest, MigratesAVersion1File)
{
    fs::create_directories(folder());
    // The old tables have no columns for limits. One evening is written with five rows whose codes
    // cover each kind: 7 is a number, 37 a reset, 38 a start balance with its text, 39 an undo,
    // and 99 stands for nothing known.
    sql(R"(
        CREATE TABLE evenings (id INTEGER PRIMARY KEY AUTOINCREMENT, started_at INTEGER NOT NULL,
          ended_at INTEGER, start_balance INTEGER NOT NULL, declined INTEGER NOT NULL DEFAULT 0);
        CREATE TABLE actions (evening INTEGER NOT NULL, seq INTEGER NOT NULL, code INTEGER NOT NULL,
          at INTEGER NOT NULL, text TEXT, PRIMARY KEY (evening, seq)) WITHOUT ROWID;
        INSERT INTO evenings (started_at, ended_at, start_balance) VALUES (100, 200, 900);
        INSERT INTO actions VALUES (1, 0, 7, 110, NULL), (1, 1, 37, 120, NULL), (1, 2, 38, 130, '$10'),
                                   (1, 3, 39, 140, NULL), (1, 4, 99, 150, NULL);
        PRAGMA user_version = 1;
    )");

    // Read-only mode reads the old file as it is.
    {
        // This reader has to come before the open for writing below, which brings the file to the
        // current version. After that there would be no version 1 file left to read. Without the
        // columns, the limits come out as none set.
        std::unique_ptr<EveningJournal> reader = openJournal(EveningJournal::Mode::ReadOnly);
        ASSERT_TRUE(reader);
        ASSERT_EQ(reader->list().size(), 1u);
        EXPECT_EQ(reader->list()[0].info.limits, EveningLimits{});
    }

    std::unique_ptr<EveningJournal> journal = openJournal();
    // The unknown code is not lost on reading: it comes back as an action of kind Number with the
    // value 99. Only the replay passes over it, which is why the summary counts one skipped action
    // while this list still has five entries.
    const std::vector<JournalAction> expected = {
        JournalAction::numberPlayed(7, 110), JournalAction::reset(120), JournalAction::startBalance("$10", 130),
        JournalAction::undo(140), {JournalAction::Kind::Number, 99, {}, 150}};
    EXPECT_EQ(journal->actions(1), expected);
    const std::optional<EveningSummary> old = journal->summary(1);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->info.limits, EveningLimits{});
    EXPECT_EQ(old->info.endedAtMs, 200);
    // Of the five rows only the first is a coup. The reset, the start balance and the undo add
    // none, the undo does not take the 7 back, and 99 is skipped, so one coup remains.
    EXPECT_EQ(old->figures.coups, 1u);
    EXPECT_EQ(old->skippedActions, 1u);  // the unknown code 99

    const std::int64_t id = journal->begin(1000, EveningLimits{std::nullopt, 250, 80});
    // The migrated file goes on counting after the evening it already held, so the new one gets 2.
    // Its limits then prove that the new columns can be written, with an unset limit staying unset
    // beside two set ones.
    EXPECT_EQ(id, 2);
    EXPECT_EQ(journal->info(id)->limits, (EveningLimits{std::nullopt, 250, 80}));
    // The journal is closed first, so the version is read by a plain SQLite connection from the
    // file as the journal left it.
    journal.reset();

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Utf8Path::text(folder() / EveningJournal::FileName).c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(statement, 0), EveningJournal::SchemaVersion);
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

TEST_F(EveningJournalTest, RefusesAFileOfANewerVersionAndLeavesIt)
{
    fs::create_directories(folder());
    // One above the version this program writes is the smallest that must be refused. The number
    // is derived from SchemaVersion, so the test stays right when the schema moves on.
    sql("CREATE TABLE t (x); PRAGMA user_version = " + std::to_string(EveningJournal::SchemaVersion + 1) + ";");
    for (const auto mode : {EveningJournal::Mode::ReadWrite, EveningJournal::Mode::ReadOnly}) {
        const EveningJournal::Opened opened = EveningJournal::open(folder(), mode);
        EXPECT_FALSE(opened.journal);
        // A newer file is reported as an error but not as damage. The difference matters, since a
        // damaged file is renamed and a new one started in its place, which would hide the
        // evenings from the newer program.
        EXPECT_FALSE(opened.damaged);
        EXPECT_NE(opened.error.find("newer"), std::string::npos) << opened.error;
    }
    // The file as it was; beside it only the locks of the folder.
    EXPECT_EQ(filesInFolder(), (std::vector<std::string>{EveningJournal::FileName, "journal-open.lock",
                                                          "journal-users.lock"}));
}

// Damage of both kinds: bytes that are no SQLite file, and a SQLite file
// with a page overwritten.
TEST_F(EveningJournalTest, KeepsADamagedFileAndStartsANewOne)
{
    // One way to damage the file, and when it is noticed. The name does more than label the trace:
    // "garbage" also selects the check on the -wal further down.
    struct Damage {
        const char* name;
        std::function<void()> make;
        // SQLite opens it: it is found by the check after the open, and
        // set aside by the start after that.
        bool foundAfterOpen;
    };
    const Damage damages[] = {
        {"garbage",
         [this] {
             fs::create_directories(folder());
             // The bytes lack the header every SQLite file begins with, so the first read already
             // fails. The stray -wal is there to show that it is moved together with its file and
             // is not left to be paired with the new one.
             std::ofstream(folder() / EveningJournal::FileName) << std::string(5000, 'x') << "not SQLite";
             std::ofstream(folder() / "evenings.sqlite3-wal") << "old wal";
         },
         false},
        {"overwritten page",
         [this] {
             {
                 // The inner block closes the journal before the file is overwritten. As the last
                 // connection it moves the contents of the -wal into the main file, so the damage
                 // hits pages that are in use and is not covered by newer copies in the -wal.
                 std::unique_ptr<EveningJournal> journal = openJournal();
                 const std::int64_t id = journal->begin(1000);
                 for (const JournalAction& action : mixedEvening(600)) {
                     journal->append(id, action);
                 }
                 journal->end(id);
             }
             // Opened with in and out together, which keeps the contents; out alone would empty
             // the file.
             std::fstream file(folder() / EveningJournal::FileName, std::ios::in | std::ios::out | std::ios::binary);
             // Byte 8192 is the start of the third page of 4096 bytes. The first page, with the
             // header and the schema, stays whole, so SQLite still opens the file and the damage
             // shows only when that page is read.
             file.seekp(4096 * 2);
             file << std::string(4096, '\xa5');
         },
         true},
    };
    // The name kept is the file's own, then ".damaged-", eight digits, a dash and six digits.
    // regex_match takes the whole name, so a further suffix would fail.
    const std::regex keptName(R"(evenings\.sqlite3\.damaged-\d{8}-\d{6})");
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        // Both kinds of damage use the same folder, so each starts from an empty one; a damaged
        // file kept by the first would otherwise appear in the second's listing.
        fs::remove_all(folder());
        damage.make();
        const std::vector<std::string> before = filesInFolder();
        std::string bytes;
        {
            // Closed before the journal opens: Windows renames no file
            // that is open.
            std::ifstream original(folder() / EveningJournal::FileName, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(original), {});
        }

        // Read-only: damage reported, nothing renamed. (To look into a
        // -wal left behind, SQLite may add a -shm beside it.)
        const EveningJournal::Opened reading = EveningJournal::open(folder(), EveningJournal::Mode::ReadOnly);
        EXPECT_FALSE(reading.journal);
        EXPECT_TRUE(reading.damaged);
        EXPECT_FALSE(reading.error.empty());
        EXPECT_TRUE(reading.keptDamagedFile.empty());
        std::vector<std::string> after = filesInFolder();
        std::erase(after, "evenings.sqlite3-shm");
        EXPECT_EQ(after, before);

        if (damage.foundAfterOpen) {
            // This journal lives only inside the block. It has to be closed before the next open,
            // because a damaged file that another journal still has open is left in place and not
            // set aside.
            EveningJournal::Opened first = EveningJournal::open(folder());
            ASSERT_TRUE(first.journal) << first.error;
            EXPECT_FALSE(first.damaged);
            EXPECT_TRUE(first.journal->checkReport(true).damage);
        }
        EveningJournal::Opened opened = EveningJournal::open(folder());
        ASSERT_TRUE(opened.journal) << opened.error;
        EXPECT_TRUE(opened.damaged);
        const fs::path kept = opened.keptDamagedFile;
        EXPECT_EQ(kept.parent_path(), folder());
        EXPECT_TRUE(std::regex_match(kept.filename().string(), keptName)) << kept;
        std::ifstream keptFile(kept, std::ios::binary);
        // The file set aside must be the damaged one byte for byte: it is kept for a rescue, so it
        // may be renamed but not repaired or shortened.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(keptFile), {}), bytes);
        if (std::string(damage.name) == "garbage") {
            // The suffix is added to a temporary copy of the path, so kept itself is unchanged.
            EXPECT_TRUE(fs::exists(fs::path(kept) += "-wal"));
        }
        // The new file works.
        EXPECT_TRUE(opened.journal->list().empty());
        const std::int64_t id = opened.journal->begin(1000);
        opened.journal->append(id, JournalAction::numberPlayed(3));
        EXPECT_EQ(opened.journal->actions(id).size(), 1u);
    }
}

TEST_F(EveningJournalTest, ReadOnlyModeCreatesNothing)
{
    // The folder does not exist yet. Reading still gets a journal, one that answers as an empty
    // file would, so a caller need not treat the first start as an error. Only writing throws, and
    // the last check shows that none of the calls made the folder.
    EveningJournal::Opened opened = EveningJournal::open(folder(), EveningJournal::Mode::ReadOnly);
    ASSERT_TRUE(opened.journal) << opened.error;
    EXPECT_TRUE(opened.journal->list().empty());
    EXPECT_FALSE(opened.journal->lastEvening());
    EXPECT_FALSE(newestUnfinished(*opened.journal));
    EXPECT_THROW(opened.journal->begin(1000), JournalError);
    EXPECT_FALSE(fs::exists(folder()));

    // On an existing file: it reads, and leaves no lock or other file behind.
    {
        std::unique_ptr<EveningJournal> journal = openJournal();
        // begin() hands its id straight to end(), and the evening is the first in a new file. That
        // is why the reader can name it as 1 in the remove() that must throw.
        journal->end(journal->begin(1000), 5);
    }
    const std::vector<std::string> before = filesInFolder();
    std::unique_ptr<EveningJournal> reader = openJournal(EveningJournal::Mode::ReadOnly);
    ASSERT_EQ(reader->list().size(), 1u);
    EXPECT_EQ(reader->list()[0].status, EveningStatus::Ended);
    EXPECT_THROW(reader->remove(1), JournalError);
    // The reader is closed before the listing is compared, as SQLite may keep side files next to
    // the database for as long as a connection is open.
    reader.reset();
    EXPECT_EQ(filesInFolder(), before);
}

TEST_F(EveningJournalTest, CreatesFolderAndFileForTheOwnerOnly)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no Unix permission bits; there the user's data folder is the user's own";
#else
    // A loose umask and a folder open to others are set on purpose. With a strict umask the
    // private modes below could come from the environment; here they can only come from the
    // journal. The umask belongs to the whole process, so it is put back as soon as the files
    // exist.
    const mode_t previous = umask(022);
    fs::create_directories(folder());
    fs::permissions(folder(), fs::perms(0755));
    std::unique_ptr<EveningJournal> journal = openJournal();
    // The append makes SQLite write, so the -wal and -shm files are there to be looked at. The
    // journal must stay open until the checks are done, since the last connection to close removes
    // both.
    journal->append(journal->begin(1000), JournalAction::numberPlayed(1));
    umask(previous);

    const auto mode = [](const fs::path& path) {
        struct stat st {};
        EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
        // st_mode also holds the kind of file; the mask leaves the nine permission bits, so a
        // folder and a file can be compared with plain octal modes.
        return st.st_mode & 0777;
    };
    EXPECT_EQ(mode(folder()), 0700u);
    EXPECT_EQ(mode(folder() / EveningJournal::FileName), 0600u);
    EXPECT_EQ(mode(folder() / "evenings.sqlite3-wal"), 0600u);
    EXPECT_EQ(mode(folder() / "evenings.sqlite3-shm"), 0600u);
#endif
}

TEST_F(EveningJournalTest, TwoJournalsInOneFolderRecordTheirOwnEvenings)
{
    // Two journals in one process stand for two programs. The locks must therefore keep two
    // journals apart even when they share a process, and not only one process from another.
    std::unique_ptr<EveningJournal> a = openJournal();
    std::unique_ptr<EveningJournal> b = openJournal();
    const std::int64_t idA = a->begin(1000);
    const std::int64_t idB = b->begin(500);
    std::vector<JournalAction> playedA;
    std::vector<JournalAction> playedB;
    for (int i = 0; i < 50; ++i) {
        playedA.push_back(JournalAction::numberPlayed(i % 37, i));
        // Every tenth action of b is an undo (i = 9, 19, 29, 39 and 49), so the two evenings
        // differ in kind as well as in numbers. The writes alternate, and an action stored under
        // the wrong evening would show in one of the comparisons.
        playedB.push_back(i % 10 == 9 ? JournalAction::undo(i) : JournalAction::numberPlayed((i * 7) % 37, i));
        a->append(idA, playedA.back());
        b->append(idB, playedB.back());
    }
    EXPECT_EQ(a->actions(idA), playedA);
    EXPECT_EQ(a->actions(idB), playedB);

    // Both are alive: neither evening is unfinished; each is open.
    EXPECT_FALSE(newestUnfinished(*a));
    EXPECT_FALSE(newestUnfinished(*b));
    // All three ways of laying hands on another's evening are refused while b lives: taking it
    // over, removing it and marking it as not ended.
    EXPECT_FALSE(a->takeOver(idB));
    EXPECT_EQ(a->remove(idB), EveningJournal::RemoveResult::Open);
    EXPECT_EQ(a->statusOf(*a->info(idB)), EveningStatus::Open);
    EXPECT_FALSE(a->markNotEnded(idB));

    // b's program goes away without ending its evening.
    b.reset();
    const std::optional<UnfinishedEvening> unfinished = newestUnfinished(*a);
    ASSERT_TRUE(unfinished);
    EXPECT_EQ(unfinished->info.id, idB);
    EXPECT_EQ(unfinished->info.startBalance, 500);
    EXPECT_EQ(unfinished->actions, playedB);
    EXPECT_EQ(a->statusOf(unfinished->info), EveningStatus::NotEnded);
}

// Programs take the lock of one evening and end it, over and over, each
// with its own open file: never do two of them hold it at once, not even
// when one opened the file just before its holder removed it.
TEST_F(EveningJournalTest, TheLockOfAnEveningHasOneHolderAtATime)
{
    // No journal is opened in this test, so nothing else would create the folder for the lock
    // file.
    fs::create_directories(folder());
    const fs::path file = EveningLock::pathFor(folder(), 1);
    std::atomic<int> holders = 0;
    std::atomic<int> twice = 0;
    const auto takeAndEnd = [&] {
        // A try that finds the lock taken still uses up one of the 20000 rounds, so a thread
        // cannot wait for ever. The first double holding ends the loop in all threads.
        for (int i = 0; i < 20000 && twice == 0; ++i) {
            std::optional<EveningLock> lock = EveningLock::take(file);
            if (!lock) {
                continue;
            }
            // fetch_add returns the count from before: 0 means this thread is alone, anything else
            // that another one is between its own add and subtract, so two hold the lock.
            if (holders.fetch_add(1) != 0) {
                ++twice;
            }
            // Giving up the processor while holding the lock makes it likelier that another thread
            // tries just then.
            std::this_thread::yield();
            // The count goes down before the lock is released. In the other order the next holder
            // could come in, still find 1 and report a double holding that never was.
            holders.fetch_sub(1);
            lock->releaseAndRemove();
        }
    };
    std::vector<std::thread> programs;
    for (int k = 0; k < 3; ++k) {
        programs.emplace_back(takeAndEnd);
    }
    for (std::thread& program : programs) {
        program.join();
    }
    EXPECT_EQ(twice, 0);
}

// A real second process records, then dies without ending its evening.
TEST_F(EveningJournalTest, AnEveningOfADeadProgramIsUnfinishedAndCanBeResumed)
{
#ifdef _WIN32
    test::DyingProgram child(root_);
    const std::int64_t id = child.evening();
#else
    // Two pipes, one for each direction: over ready the child sends its evening's id, and over
    // finish the parent tells it to die. Between the two messages the child is certainly alive and
    // holds its evening.
    int ready[2];
    int finish[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(finish), 0);
    // The fork comes before this test opens any journal, because an SQLite connection must not be
    // carried over into a child process.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        EveningJournal::Opened opened = EveningJournal::open(folder());
        // The id stays 0 when the journal could not be opened and is sent all the same. The parent
        // then fails on its check for an id above 0 and does not wait for a message that never
        // comes.
        std::int64_t id = 0;
        if (opened.journal) {
            id = opened.journal->begin(1000, {}, 42);
            opened.journal->append(id, JournalAction::numberPlayed(8, 43));
            opened.journal->append(id, JournalAction::numberPlayed(9, 44));
        }
        (void)!write(ready[1], &id, sizeof id);
        char c;
        (void)!read(finish[0], &c, 1);
        // Returning instead would let the child run the rest of the test and the test program
        // after it, as a second copy. With _exit the system only closes its files, which frees the
        // locks but leaves the -wal where it is.
        _exit(0);  // dies: no end, no destructor
    }
    std::int64_t id = 0;
    ASSERT_EQ(read(ready[0], &id, sizeof id), static_cast<ssize_t>(sizeof id));
#endif
    ASSERT_GT(id, 0);

    {
        // This journal is closed again while the child still lives, so it is not the last
        // connection. If it outlived the child, its close would take the -wal away, and the check
        // for that file below would fail.
        std::unique_ptr<EveningJournal> journal = openJournal();
        EXPECT_FALSE(newestUnfinished(*journal));
        EXPECT_EQ(journal->statusOf(*journal->info(id)), EveningStatus::Open);
        EXPECT_FALSE(journal->takeOver(id));
    }

#ifdef _WIN32
    EXPECT_TRUE(child.die());
#else
    (void)!write(finish[1], "x", 1);
    int status = 0;
    // Waiting for the child makes sure that it is gone and its locks are free before the next
    // open; without it the evening might still count as open.
    waitpid(child, &status, 0);
#endif

    // The dead program left its -wal behind; both modes read through it.
    ASSERT_TRUE(fs::exists(folder() / "evenings.sqlite3-wal"));
    {
        std::unique_ptr<EveningJournal> reader = openJournal(EveningJournal::Mode::ReadOnly);
        ASSERT_EQ(reader->list().size(), 1u);
        EXPECT_EQ(reader->list()[0].status, EveningStatus::NotEnded);
        EXPECT_EQ(reader->list()[0].figures.coups, 2u);
    }
    std::unique_ptr<EveningJournal> journal = openJournal();
    std::optional<UnfinishedEvening> unfinished = newestUnfinished(*journal);
    ASSERT_TRUE(unfinished);
    EXPECT_EQ(unfinished->info.id, id);
    EXPECT_EQ(unfinished->actions,
              (std::vector<JournalAction>{JournalAction::numberPlayed(8, 43), JournalAction::numberPlayed(9, 44)}));

    // Resumed here: recorded on after the old actions; another journal can
    // neither take it nor see it as unfinished.
    ASSERT_TRUE(journal->takeOver(id));
    // Actions recorded after a take-over continue the old ones: 8 and 9 from the dead program and
    // this reset make the three counted below. Once the evening has an end, even the journal that
    // held it cannot take it over again.
    journal->append(id, JournalAction::reset(45));
    std::unique_ptr<EveningJournal> other = openJournal();
    EXPECT_FALSE(newestUnfinished(*other));
    EXPECT_FALSE(other->takeOver(id));
    journal->end(id, 46);
    EXPECT_EQ(journal->actions(id).size(), 3u);
    EXPECT_FALSE(journal->takeOver(id));
    // No evening's lock file left behind.
    EXPECT_EQ(filesInFolder(), (std::vector<std::string>{"evenings.sqlite3", "evenings.sqlite3-shm",
                                                          "evenings.sqlite3-wal", "journal-open.lock",
                                                          "journal-users.lock"}));
}

TEST_F(EveningJournalTest, DeclinedEveningsAreNotOfferedAndRemovedOnesAreGone)
{
    std::unique_ptr<EveningJournal> journal = openJournal();
    std::vector<std::int64_t> ids;
    {
        // One journal may have several evenings open at a time. All three are left without an end
        // when it goes out of scope, so the other journal finds three unfinished ones.
        std::unique_ptr<EveningJournal> crashed = openJournal();
        for (int i = 0; i < 3; ++i) {
            ids.push_back(crashed->begin(1000));
            crashed->append(ids.back(), JournalAction::numberPlayed(i));
        }
    }
    ASSERT_EQ(newestUnfinished(*journal)->info.id, ids[2]);  // the newest first
    // Marking the evening takes it off the list of those offered, so the next older one comes up.
    // It stays in the file as NotEnded and can still be removed, as happens further down.
    EXPECT_TRUE(journal->markNotEnded(ids[2]));
    ASSERT_EQ(newestUnfinished(*journal)->info.id, ids[1]);
    EXPECT_EQ(journal->statusOf(*journal->info(ids[2])), EveningStatus::NotEnded);

    EXPECT_EQ(journal->remove(ids[1]), EveningJournal::RemoveResult::Removed);
    EXPECT_EQ(journal->remove(ids[1]), EveningJournal::RemoveResult::NotFound);
    EXPECT_TRUE(journal->actions(ids[1]).empty());
    EXPECT_FALSE(journal->info(ids[1]));
    ASSERT_EQ(newestUnfinished(*journal)->info.id, ids[0]);

    const std::int64_t mine = journal->begin(1000);
    EXPECT_EQ(journal->remove(mine), EveningJournal::RemoveResult::Open);
    EXPECT_EQ(journal->remove(ids[2]), EveningJournal::RemoveResult::Removed);
    // Ids are never given again, so an old lock file or export name never
    // means another evening.
    EXPECT_EQ(journal->remove(mine), EveningJournal::RemoveResult::Open);
    journal->end(mine);
    EXPECT_EQ(journal->remove(mine), EveningJournal::RemoveResult::Removed);
    // mine had the highest id and has just been removed. A plain integer key in SQLite would now
    // give that id out again, so the new id must be above it and not merely different.
    EXPECT_GT(journal->begin(1000), mine);
    // Five evenings were begun and three removed, so two are left: ids[0] and the one just begun.
    EXPECT_EQ(journal->list().size(), 2u);
}

// Limits set when the evening begins, and changed while it is played.
TEST_F(EveningJournalTest, KeepsTheLimitsOfAnEvening)
{
    // The two sets are opposites: each limit set in the first is unset in the second and the other
    // way round. A change that only wrote the limits that are set would leave 200 and 300 standing
    // and fail.
    const EveningLimits first{200, std::nullopt, 300};
    const EveningLimits changed{std::nullopt, 150, std::nullopt};
    EveningRecorder recorder(folder());
    recorder.open();
    recorder.start(1000, first);
    recorder.record(JournalAction::numberPlayed(7, 1));
    {
        EveningJournal::Opened opened = EveningJournal::open(folder(), EveningJournal::Mode::ReadOnly);
        ASSERT_TRUE(opened.journal);
        EXPECT_EQ(opened.journal->info(*recorder.evening())->limits, first);
    }
    EXPECT_FALSE(recorder.setLimits(changed));
    // A new reader is opened while the recorder goes on, so the change must be in the file at once
    // and not only when the evening ends.
    EveningJournal::Opened opened = EveningJournal::open(folder(), EveningJournal::Mode::ReadOnly);
    ASSERT_TRUE(opened.journal);
    EXPECT_EQ(opened.journal->info(*recorder.evening())->limits, changed);
}

// A page of an old evening damaged while an evening is being recorded:
// a second journal of the folder (the evenings window of old, a second
// program starting) sets nothing aside and opens the file as it is, so the
// running evening goes on in the file everyone sees. The first journal that
// is alone with the file sets it aside.
TEST_F(EveningJournalTest, ADamagedFileThatIsInUseStaysInPlace)
{
    {
        std::unique_ptr<EveningJournal> journal = openJournal();
        journal->end(journal->begin(1000));
    }
    // Writes 3000 rows for evening 1, i running from 0 to 2999, in one statement. The old evening
    // then fills most of the file, so that a page in its middle belongs to it and not to the
    // evening being played.
    sql("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2999) "
        "INSERT INTO actions SELECT 1, i, i % 37, i, NULL FROM n");
    auto recorder = std::make_unique<EveningRecorder>(folder());
    EXPECT_FALSE(recorder->open().change);
    EXPECT_FALSE(recorder->start(1000));
    std::vector<JournalAction> played;
    // Each action is noted before it is recorded, with the count so far as its time: 0, 1, 2 and
    // so on. The list played is thus what any journal of the folder must read back.
    const auto play = [&](Number n) {
        played.push_back(JournalAction::numberPlayed(n, static_cast<std::int64_t>(played.size())));
        EXPECT_FALSE(recorder->record(played.back()));
    };
    play(1);
    play(2);
    {
        // A page in the middle of the old evening's rows.
        const fs::path file = folder() / EveningJournal::FileName;
        const std::uintmax_t pages = fs::file_size(file) / 4096;
        ASSERT_GT(pages, 10u);
        std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
        // The division comes first, so the offset falls on the start of a page: 21 pages give page
        // index 10 and byte 40960.
        bytes.seekp(static_cast<std::streamoff>(pages / 2 * 4096));
        bytes << std::string(4096, '\xa5');
    }
    {
        // The first program to open it after the damage finds it only
        // after the open, and marks it for the starts after it.
        EveningJournal::Opened finder = EveningJournal::open(folder());
        ASSERT_TRUE(finder.journal) << finder.error;
        EXPECT_FALSE(finder.damaged);
        EXPECT_TRUE(finder.journal->checkReport(true).damage);
    }
    const std::vector<std::string> before = filesInFolder();
    // The mark is what carries the finding from one program to the next. The finder is closed by
    // now, and an open by itself does not notice this damage, so later starts learn of it from
    // this file.
    EXPECT_TRUE(std::find(before.begin(), before.end(), "journal-damaged") != before.end());
    // Two starts, as the first must leave the mark for the second: as long as the file is in use,
    // each one reports the damage again and changes nothing in the folder.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        EveningJournal::Opened second = EveningJournal::open(folder());
        ASSERT_TRUE(second.journal) << second.error;
        EXPECT_TRUE(second.damaged);
        EXPECT_TRUE(second.inUseElsewhere);
        EXPECT_TRUE(second.keptDamagedFile.empty());
        EXPECT_EQ(filesInFolder(), before);
        play(static_cast<Number>(3 + start));
        // The second journal reads the coup recorded a moment ago through the first, so both still
        // work on the same file. Had it been renamed, the recorder would be writing to one that no
        // later start opens.
        EXPECT_EQ(second.journal->actions(*recorder->evening()), played);
        EXPECT_EQ(second.journal->statusOf(*second.journal->info(*recorder->evening())), EveningStatus::Open);
    }
    {
        EveningRecorder secondProgram(folder());
        EXPECT_EQ(secondProgram.open().damagedInUse, folder() / EveningJournal::FileName);
        EXPECT_EQ(filesInFolder(), before);
    }

    // Closing the recorder is what leaves the file without a user. The next open is then alone
    // with it, finds the mark and sets the file aside.
    ASSERT_TRUE(recorder->close());
    recorder.reset();
    EveningJournal::Opened alone = EveningJournal::open(folder());
    ASSERT_TRUE(alone.journal) << alone.error;
    EXPECT_TRUE(alone.damaged);
    EXPECT_FALSE(alone.inUseElsewhere);
    EXPECT_FALSE(alone.keptDamagedFile.empty());
}

// Programs starting together on a damaged file: exactly one sets it aside,
// the others open the new file it started, and nothing else is renamed.
TEST_F(EveningJournalTest, StartsTogetherSetADamagedFileAsideOnce)
{
    // Which thread comes first depends on timing, so the start is repeated ten times, each time
    // with an empty folder and new garbage.
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        fs::remove_all(folder());
        fs::create_directories(folder());
        std::ofstream(folder() / EveningJournal::FileName) << std::string(5000, 'x');
        constexpr int Programs = 4;
        std::atomic<int> ready = 0;
        std::atomic<int> opened = 0;
        std::atomic<int> done = 0;
        std::atomic<int> keptAside = 0;
        std::vector<std::thread> programs;
        for (int k = 0; k < Programs; ++k) {
            programs.emplace_back([&] {
                ++ready;
                // Holds each thread back until all four have come this far, so that the opens fall
                // together as nearly as possible.
                while (ready < Programs) {
                    std::this_thread::yield();
                }
                EveningJournal::Opened result = EveningJournal::open(folder());
                if (result.journal) {
                    result.journal->end(result.journal->begin(1000));
                    ++opened;
                }
                if (!result.keptDamagedFile.empty()) {
                    ++keptAside;
                }
                // Counted whether or not the open succeeded; otherwise one failure would leave the
                // other threads waiting for ever. The result lives until the thread ends, so no
                // journal closes before all four have finished opening.
                ++done;
                while (done < Programs) {
                    std::this_thread::yield();  // all open at once
                }
            });
        }
        for (std::thread& program : programs) {
            program.join();
        }
        EXPECT_EQ(opened, Programs);
        EXPECT_EQ(keptAside, 1);
        std::size_t kept = 0;
        for (const std::string& name : filesInFolder()) {
            // Adds 1 for each file set aside. The -wal and -shm that may be moved with it carry
            // the same name in front and are left out, or one renaming could count as three.
            kept += name.find(".damaged-") != std::string::npos && !name.ends_with("-wal") && !name.ends_with("-shm");
        }
        EXPECT_EQ(kept, 1u);
        std::unique_ptr<EveningJournal> journal = openJournal(EveningJournal::Mode::ReadOnly);
        // Each of the four recorded one evening. Finding all four here shows that none was written
        // to the file that was set aside.
        EXPECT_EQ(journal->list().size(), std::size_t{Programs});
    }
}

// Something other than a regular file under a lock file's name (a FIFO
// would make a plain open wait for ever, a symbolic link would lock
// elsewhere) is refused with its name, at once, by every reader and writer.
TEST_F(EveningJournalTest, RefusesLockFilesThatAreNoRegularFiles)
{
    // The target of the symbolic link, which does not exist. If a lock were opened through the
    // link, the target would be created, so its absence at the end shows that the link was not
    // followed.
    const fs::path elsewhere = root_ / "elsewhere";
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
#ifndef _WIN32
        // Windows has no FIFOs in the file system, and only an administrator
        // makes symbolic links there.
        {"FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"symbolic link", [&](const fs::path& p) { fs::create_symlink(elsewhere, p); }},
#endif
        {"folder", [](const fs::path& p) { fs::create_directory(p); }},
    };
#ifndef _WIN32
    alarm(60);  // a lock that hangs ends the test program instead of the test run
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder());
        std::int64_t id = 0;
        {
            std::unique_ptr<EveningJournal> journal = openJournal();
            id = journal->begin(1000);  // left unfinished
        }
        const fs::path lock = EveningLock::pathFor(folder(), id);
        fs::remove(lock);
        c.make(lock);
        // Runs one call and demands a JournalError that names the lock file both in its text and
        // in its failure's path. An exception of another type is not caught here and fails the
        // test.
        const auto refused = [&](const std::function<void()>& call) {
            try {
                call();
                ADD_FAILURE() << "accepted";
            } catch (const JournalError& e) {
                EXPECT_NE(std::string(e.what()).find(lock.string()), std::string::npos) << e.what();
                EXPECT_EQ(e.failure().path, lock);
            }
        };
        {
            std::unique_ptr<EveningJournal> reading = openJournal(EveningJournal::Mode::ReadOnly);
            // Even a reader has to look at the lock to tell an evening that is open from one that
            // was not ended, so the list is refused and gives no guessed status.
            refused([&] { reading->list(); });
        }
        std::unique_ptr<EveningJournal> writing = openJournal();
        refused([&] { newestUnfinished(*writing); });
        refused([&] { writing->takeOver(id); });
        refused([&] { writing->remove(id); });
        EXPECT_FALSE(fs::exists(elsewhere));
        // The journal is closed first, as it uses the folder's locks itself, and one of them is
        // replaced next.
        writing.reset();

        // The same for the locks of the folder: no journal, and a reason.
        fs::remove_all(lock);
        fs::remove(folder() / "journal-users.lock");
        c.make(folder() / "journal-users.lock");
        const EveningJournal::Opened opened = EveningJournal::open(folder());
        EXPECT_FALSE(opened.journal);
        // A failure during the open is handed back in the result and not thrown, so the path is
        // checked there and not in an exception as above.
        EXPECT_EQ(opened.failure.path, folder() / "journal-users.lock");
        EXPECT_FALSE(fs::exists(elsewhere));
    }
#ifndef _WIN32
    // Calls the alarm off, as it belongs to the process and would otherwise end a later test.
    alarm(0);
#endif
}

// Limits read back from the file count only when a player could have set
// them (whole numbers from 1 to 10^9); others are left out and said so.
TEST_F(EveningJournalTest, IgnoresStoredLimitsAPlayerCannotSet)
{
    std::int64_t id = 0;
    {
        std::unique_ptr<EveningJournal> journal = openJournal();
        id = journal->begin(1000, {200, 300, 400});
        journal->end(id);
    }
    struct Case {
        const char* values;  // loss_limit, win_target, coup_limit
        EveningLimits limits;
        bool dropped;
    };
    // Each limit is judged by itself: in "200, 0, 400" only the 0 is left out and the others stay.
    // The cases stand on both edges, with 1 and 10^9 kept, 0 and 10^9 + 1 dropped. A NULL means no
    // limit was set and does not count as dropped.
    const Case cases[] = {
        {"200, 300, 400", {200, 300, 400}, false},
        {"1, NULL, 1000000000", {1, std::nullopt, 1'000'000'000}, false},
        {"-9223372036854775808, 300, 400", {std::nullopt, 300, 400}, true},
        {"200, 0, 400", {200, std::nullopt, 400}, true},
        {"200, 300, 1000000001", {200, 300, std::nullopt}, true},
        {"-1, -5, 0", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values);
        // Written past the journal, which has no part in these values. The file holds a single
        // evening, so the statement needs no condition, and the journal of the round before is
        // already closed.
        sql(std::string("UPDATE evenings SET (loss_limit, win_target, coup_limit) = (") + c.values + ")");
        std::unique_ptr<EveningJournal> journal = openJournal();
        const std::optional<EveningInfo> info = journal->info(id);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->limits, c.limits);
        EXPECT_EQ(info->limitsDropped, c.dropped);
    }
}

// A start balance set after the last coup is in the final balance (the
// start in force plus the net result, as the next coup would start from),
// and the list agrees with what the statistics window follows.
TEST_F(EveningJournalTest, FinalBalanceIsTheStartInForcePlusTheNetResult)
{
    struct Case {
        const char* name;
        std::vector<JournalAction> actions;
        Pieces finalBalance;
    };
    const auto numbers = [](std::initializer_list<Number> played) {
        std::vector<JournalAction> actions;
        for (const Number n : played) {
            actions.push_back(JournalAction::numberPlayed(n));
        }
        return actions;
    };
    // The balance is 500 - 18 = 482: the new start replaces the 1000, while the result of the
    // coups played before it still counts.
    std::vector<JournalAction> lateStart = numbers({1, 2, 3, 4, 5, 7, 8, 9});  // net -18
    lateStart.push_back(JournalAction::startBalance("500"));
    std::vector<JournalAction> midStart = numbers({1, 2, 3, 4, 5, 7});  // net -5
    // Here 500 - 5 = 495. The reset after the start balance neither brings back the 1000 nor
    // clears the net result.
    midStart.push_back(JournalAction::startBalance("500"));
    midStart.push_back(JournalAction::reset());
    std::vector<JournalAction> takenBack = lateStart;
    // The undo takes back the last action, the start balance, and not a coup. The evening's own
    // start is in force again: 1000 - 18 = 982.
    takenBack.push_back(JournalAction::undo());
    const Case cases[] = {
        {"start balance after the last coup", lateStart, 482},
        {"start balance, then a reset", midStart, 495},
        {"that start balance taken back", takenBack, 982},
    };
    std::unique_ptr<EveningJournal> journal = openJournal();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int64_t id = journal->begin(1000);
        for (const JournalAction& action : c.actions) {
            journal->append(id, action);
        }
        journal->end(id);
        const std::optional<EveningSummary> summary = journal->summary(id);
        ASSERT_TRUE(summary);
        EXPECT_EQ(summary->figures.finalBalance, c.finalBalance);

        // The second way to the same figure: the actions are replayed without the journal and
        // followed as the statistics window does it. Start balance and net result are added here
        // by the test, which pins the rule itself and not only the sum.
        EveningStatistics followed;
        followed.follow(replayEvening(c.actions, 1000).session);
        EXPECT_EQ(followed.startBalance() + followed.figures().net(), c.finalBalance);
    }
}

// Only paths are worked out and compared, so the folders named need not exist and the journal's
// fixture is not used.
TEST(DataDirectory, FollowsXdgDataHomeThenHome)
{
    using test::EnvironmentVariable;
#ifdef _WIN32
    // On Windows the system's folder for the programs' data instead.
    const std::optional<std::string> saved = EnvironmentVariable::get("LOCALAPPDATA");
    EnvironmentVariable::set("LOCALAPPDATA", "C:\\Users\\p\\AppData\\Local");
    EXPECT_EQ(DataDirectory::defaultFolder(), fs::path("C:\\Users\\p\\AppData\\Local\\Tavolix"));
    // A variable that was not set before is removed again and not set to an empty text, so later
    // tests find the environment as it was.
    saved ? EnvironmentVariable::set("LOCALAPPDATA", *saved) : EnvironmentVariable::unset("LOCALAPPDATA");
#else
    struct Case {
        const char* xdg;  // null: unset
        const char* home;
        fs::path expected;
    };
    // An empty or relative XDG_DATA_HOME counts as unset, and HOME is used. With neither variable
    // the result is an empty path, which a caller must expect, and not a folder relative to the
    // current one.
    const Case cases[] = {
        {"/x/data", "/home/p", "/x/data/tavolix"},
        {"", "/home/p", "/home/p/.local/share/tavolix"},
        {nullptr, "/home/p", "/home/p/.local/share/tavolix"},
        {"relative/data", "/home/p", "/home/p/.local/share/tavolix"},
        {nullptr, nullptr, ""},
    };
    // Copied into strings at once: the pointer getenv returns may no longer be valid after the
    // variable is changed in the loop.
    const std::string savedXdg = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    const std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
    for (const Case& c : cases) {
        c.xdg ? EnvironmentVariable::set("XDG_DATA_HOME", c.xdg) : EnvironmentVariable::unset("XDG_DATA_HOME");
        c.home ? EnvironmentVariable::set("HOME", c.home) : EnvironmentVariable::unset("HOME");
        // The message replaces a null xdg with a text, as a null pointer must not be written to a
        // stream.
        EXPECT_EQ(DataDirectory::defaultFolder(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    EnvironmentVariable::set("XDG_DATA_HOME", savedXdg);
    EnvironmentVariable::set("HOME", savedHome);
#endif
}

}  // namespace
}  // namespace tavolix
