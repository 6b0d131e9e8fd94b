// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "platform/CalendarTime.h"
#include "platform/DataFolder.h"
#include "platform/FileLock.h"
#include "platform/FileReplacement.h"
#include "platform/FileTime.h"
#include "platform/HeldText.h"
#include "platform/InterruptCleanup.h"
#include "platform/ProgramArguments.h"
#include "platform/Terminal.h"
#include "platform/ThreadPriority.h"
#include "platform/Utf8Path.h"
#include "platform/WholeFile.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tavolix {
namespace {

namespace fs = std::filesystem;

class PlatformTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path()
                  / ("tavolix_platform_" + std::to_string(std::random_device{}()) + "_"
                     + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string path(const char* name) const { return (folder_ / name).string(); }

    static std::string read(const std::string& file)
    {
        std::ifstream in(fs::path(file), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path folder_;
};

// The steps of a file written in full: a temporary file beside the target,
// synced, then in the target's place; an old target is replaced whole.
TEST_F(PlatformTest, TemporaryFileReplacesTheTarget)
{
    const std::string target = path("rows.csv");
    std::ofstream(fs::path(target), std::ios::binary) << "old rows\n";

    std::string temporary;
    std::FILE* stream = FileReplacement::createTemporary(path(".rows.csv.tmp."), temporary);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(fs::path(temporary).parent_path(), folder_);
    std::string second;
    std::FILE* other = FileReplacement::createTemporary(path(".rows.csv.tmp."), second);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(second, temporary);  // each one new, never an existing file
    std::fclose(other);
    FileReplacement::remove(second);
    EXPECT_FALSE(fs::exists(second));

    ASSERT_GE(std::fputs("a,b\n1,2\n", stream), 0);
    ASSERT_EQ(std::fflush(stream), 0);
    EXPECT_TRUE(FileReplacement::sync(stream));
    std::fclose(stream);
    EXPECT_EQ(read(target), "old rows\n");  // untouched until replaced

    ASSERT_TRUE(FileReplacement::replace(temporary, target));
    EXPECT_EQ(read(target), "a,b\n1,2\n");  // no line ends translated
    EXPECT_FALSE(fs::exists(temporary));
}

// A name with umlauts, a space and a dash beyond Latin-1, as a player's user
// folder and files are named: the same file whichever way the name comes,
// as text or as a path, for reading, writing and replacing.
TEST_F(PlatformTest, Utf8NamesAreTheSameFilesAsPaths)
{
    const std::u8string name = u8"Jürgen Müller – Tisch 2.csv";
    const std::string utf8(name.begin(), name.end());
    const fs::path file = folder_ / fs::path(name);
    EXPECT_EQ(Utf8Path::text(fs::path(name)), utf8);
    EXPECT_EQ(Utf8Path::toPath(utf8), fs::path(name));
    EXPECT_EQ(Utf8Path::toPath(Utf8Path::text(file)), file);

    std::FILE* written = Utf8Path::open(Utf8Path::text(file), "wb");
    ASSERT_NE(written, nullptr);
    std::fputs("1,2,3\n", written);
    std::fclose(written);
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(fs::directory_iterator(folder_)->path().filename(), fs::path(name));

    std::string temporary;
    std::FILE* replacement = FileReplacement::createTemporary(Utf8Path::text(folder_ / u8".Jürgen.tmp."), temporary);
    ASSERT_NE(replacement, nullptr);
    std::fputs("4,5,6\n", replacement);
    std::fclose(replacement);
    ASSERT_TRUE(FileReplacement::replace(temporary, Utf8Path::text(file)));
    std::FILE* read = Utf8Path::open(Utf8Path::text(folder_) + "/" + utf8, "rb");
    ASSERT_NE(read, nullptr);
    char line[16] = {};
    EXPECT_NE(std::fgets(line, sizeof line, read), nullptr);
    std::fclose(read);
    EXPECT_STREQ(line, "4,5,6\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
#ifndef _WIN32
    // On Linux a name is bytes, UTF-8 or not.
    const std::string bytes = "\xff\xfe" "Alt.txt";
    EXPECT_EQ(Utf8Path::text(Utf8Path::toPath(bytes)), bytes);
#endif
}

TEST(ProgramArgumentsTest, GivesTheArgumentsAsArgv)
{
    char program[] = "./platform_tests";
    char option[] = "--data-dir";
    char folder[] = "/home/j\xc3\xbcrgen";
    char* argv[] = {program, option, folder, nullptr};
    ProgramArguments arguments(3, argv);
#ifndef _WIN32
    ASSERT_EQ(arguments.count(), 3);
    EXPECT_STREQ(arguments.values()[2], folder);
#endif
    // On Windows they are this test program's own, from the wide command
    // line: its name first.
    ASSERT_GE(arguments.count(), 1);
    EXPECT_EQ(arguments.values()[arguments.count()], nullptr);
    EXPECT_NE(std::string(arguments.values()[0]).find("platform_tests"), std::string::npos);
}

// A temporary file is removed while its stream still writes it: the
// console's Ctrl+C handler on Windows does so from a thread of its own.
TEST_F(PlatformTest, TemporaryFileCanBeRemovedWhileOpen)
{
    std::string temporary;
    std::FILE* stream = FileReplacement::createTemporary(path(".rows.csv.tmp."), temporary);
    ASSERT_NE(stream, nullptr);
    std::fputs("1,2,3\n", stream);
    std::thread([&] { FileReplacement::remove(temporary); }).join();
    std::fclose(stream);
    EXPECT_FALSE(fs::exists(Utf8Path::toPath(temporary)));
}

// A file the player chose: written whole, an old one replaced; a failure
// says why and leaves the old file and no temporary one.
TEST_F(PlatformTest, WholeFilesAreWrittenOrLeftAsTheyWere)
{
    const std::string file = path("abend.txt");
    EXPECT_EQ(WholeFile::write(file, "old"), 0);
    EXPECT_EQ(WholeFile::write(file, "1 2 3\n"), 0);
    EXPECT_EQ(read(file), "1 2 3\n");
    EXPECT_EQ(WholeFile::write(Utf8Path::text(folder_), "x"), EISDIR);
    EXPECT_EQ(WholeFile::write(path("fehlt/abend.txt"), "x"), ENOENT);
#ifdef _WIN32
    // Another program has the file open without sharing it (Excel does so
    // with a CSV): "in use", tried for about a second; once it lets go
    // within that second, the file is written.
    const auto hold = [&] {
        return ::CreateFileW(Utf8Path::toPath(file).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    };
    HANDLE held = hold();
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(WholeFile::write(file, "new"), EBUSY);
    ::CloseHandle(held);
    EXPECT_EQ(read(file), "1 2 3\n");
    held = hold();
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::thread letGo([held] {
        ::Sleep(300);
        ::CloseHandle(held);
    });
    EXPECT_EQ(WholeFile::write(file, "new"), 0);
    letGo.join();
    EXPECT_EQ(read(file), "new");
#endif
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(PlatformTest, FailuresSayWhy)
{
    std::string temporary;
    errno = 0;
    EXPECT_EQ(FileReplacement::createTemporary(path("missing/.x.tmp."), temporary), nullptr);
    EXPECT_EQ(errno, ENOENT);

    const std::string from = path("from.txt");
    std::ofstream(fs::path(from)) << "kept";
    errno = 0;
    EXPECT_FALSE(FileReplacement::replace(from, path("missing/to.txt")));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(read(from), "kept");
}

TEST_F(PlatformTest, OnlyPlainFilesAreReplaced)
{
    const std::string file = path("plain.txt");
    std::ofstream(fs::path(file)) << "x";
    EXPECT_FALSE(FileReplacement::isSpecial(file));
    EXPECT_FALSE(FileReplacement::isSpecial(path("missing.txt")));
    EXPECT_TRUE(FileReplacement::isSpecial(folder_.string()));
#ifdef _WIN32
    EXPECT_TRUE(FileReplacement::isSpecial("NUL"));
#else
    EXPECT_TRUE(FileReplacement::isSpecial("/dev/null"));
    // Through a link the file it leads to is replaced, not the link.
    fs::create_symlink(file, path("link.txt"));
    EXPECT_EQ(fs::path(FileReplacement::followLink(path("link.txt"))), fs::canonical(file));
#endif
    EXPECT_EQ(FileReplacement::followLink(file), file);
}

TEST_F(PlatformTest, HeldTextGivesWhatWasWritten)
{
    HeldText held;
    ASSERT_NE(held.stream(), nullptr);
    std::fputs("line one\n", held.stream());
    std::fprintf(held.stream(), "line %d\n", 2);
    EXPECT_EQ(held.take(), "line one\nline 2\n");
    EXPECT_EQ(held.stream(), nullptr);
    EXPECT_EQ(held.take(), "");

    // More than any buffer of the system holds: a file's worth of bad
    // numbers, each with its line.
    HeldText many;
    std::string expected;
    for (int i = 0; i < 20'000; ++i) {
        const std::string line = "permanenz.txt:" + std::to_string(i) + ": '37' is not a roulette number\n";
        std::fputs(line.c_str(), many.stream());
        expected += line;
    }
    EXPECT_EQ(many.take(), expected);
}

// A file written again a moment later, within the same second, has a later
// time: whole seconds would not tell it from the file as it was.
TEST_F(PlatformTest, FileTimesTellWritesApartWithinASecond)
{
    const std::string file = path("journal.txt");
    EXPECT_FALSE(FileTime::modified(file));
    std::ofstream(fs::path(file)) << "first";
    const std::optional<std::int64_t> first = FileTime::modified(file);
    ASSERT_TRUE(first);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    std::ofstream(fs::path(file), std::ios::app) << "second";
    const std::optional<std::int64_t> second = FileTime::modified(file);
    ASSERT_TRUE(second);
    EXPECT_GT(*second, *first);
}

TEST_F(PlatformTest, FilesAreNoTerminals)
{
    std::FILE* file = std::fopen(path("out.txt").c_str(), "w");
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(Terminal::isTerminal(file));
    EXPECT_FALSE(Terminal::sameTerminal(file, file));
    std::fclose(file);
}

// Local time agrees with the C library's way back (mktime), across the
// year, before 1970 included.
TEST(CalendarTimeTest, LocalTimeRoundTrips)
{
    for (const std::time_t t : {std::time_t{86400}, std::time_t{1700000000}, std::time_t{1719792000}}) {
        std::tm local{};
        ASSERT_TRUE(CalendarTime::local(t, local)) << t;
        EXPECT_EQ(std::mktime(&local), t) << t;
    }
}

#ifndef _WIN32
// An interrupt removes the watched files and then ends the program as it
// would have: a child process stands for the program.
TEST_F(PlatformTest, InterruptRemovesWatchedFiles)
{
    const std::string watched = path("watched.tmp");
    const std::string released = path("released.tmp");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::ofstream(fs::path(watched)) << "x";
        std::ofstream(fs::path(released)) << "x";
        const int slot = InterruptCleanup::watch(watched);
        InterruptCleanup::unwatch(InterruptCleanup::watch(released));
        if (slot < 0) {
            ::_exit(3);
        }
        ::raise(SIGTERM);
        ::_exit(4);  // not reached: the signal ends the process
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_FALSE(fs::exists(watched));
    EXPECT_TRUE(fs::exists(released));
}
#endif

TEST(InterruptCleanupTest, AtMostMaxFilesAreWatched)
{
    int slots[InterruptCleanup::MaxFiles];
    for (int& slot : slots) {
        slot = InterruptCleanup::watch("never-created.tmp");
        EXPECT_GE(slot, 0);
    }
    EXPECT_EQ(InterruptCleanup::watch("one-too-many.tmp"), -1);
    for (const int slot : slots) {
        InterruptCleanup::unwatch(slot);
    }
    const int again = InterruptCleanup::watch("again.tmp");
    EXPECT_GE(again, 0);
    InterruptCleanup::unwatch(again);
}

}  // namespace
}  // namespace tavolix

namespace tavolix {
namespace {

class FileLockTest : public PlatformTest {
protected:
    FileLock take(const char* name)
    {
        FileLockOpening opening = FileLock::open(path(name), FileLock::Access::Take);
        EXPECT_EQ(opening.status, FileLock::Status::Opened) << name;
        return std::move(*opening.lock);
    }
};

// Two open files of one lock exclude each other as two programs would:
// exclusive against any, shared beside shared; closing drops the lock.
TEST_F(FileLockTest, LocksExcludeEachOther)
{
    using Mode = FileLock::Mode;
    using Result = FileLock::Result;
    FileLock first = take("evening-1.lock");
    EXPECT_TRUE(fs::exists(path("evening-1.lock")));
    std::optional<FileLock> second = take("evening-1.lock");

    EXPECT_EQ(first.tryLock(Mode::Exclusive), Result::Locked);
    EXPECT_EQ(second->tryLock(Mode::Exclusive), Result::Busy);
    EXPECT_EQ(second->tryLock(Mode::Shared), Result::Busy);
    first.unlock();
    EXPECT_EQ(second->tryLock(Mode::Shared), Result::Locked);
    EXPECT_EQ(first.tryLock(Mode::Shared), Result::Locked);
    EXPECT_EQ(first.tryLock(Mode::Exclusive), Result::Busy);
    second.reset();  // closed: its lock is gone
    EXPECT_EQ(first.tryLock(Mode::Exclusive), Result::Locked);
}

TEST_F(FileLockTest, OnlyRegularFilesAreLockFiles)
{
    // A look creates nothing.
    const FileLockOpening missing = FileLock::open(path("none.lock"), FileLock::Access::Look);
    EXPECT_EQ(missing.status, FileLock::Status::Missing);
    EXPECT_FALSE(fs::exists(path("none.lock")));

    fs::create_directory(path("folder.lock"));
    for (const FileLock::Access access : {FileLock::Access::Take, FileLock::Access::Look}) {
        EXPECT_EQ(FileLock::open(path("folder.lock"), access).status, FileLock::Status::NotRegular);
    }
#ifndef _WIN32
    // A FIFO would make a plain open wait for a writer; a link leads elsewhere.
    ASSERT_EQ(::mkfifo(path("fifo.lock").c_str(), 0600), 0);
    fs::create_symlink(path("elsewhere"), path("link.lock"));
    for (const char* name : {"fifo.lock", "link.lock"}) {
        for (const FileLock::Access access : {FileLock::Access::Take, FileLock::Access::Look}) {
            EXPECT_EQ(FileLock::open(path(name), access).status, FileLock::Status::NotRegular) << name;
        }
    }
    EXPECT_FALSE(fs::exists(path("elsewhere")));
#endif
}

TEST_F(FileLockTest, KnowsWhetherItsNameStillLeadsToIt)
{
    FileLock lock = take("evening-2.lock");
    EXPECT_TRUE(lock.isNamedBy(path("evening-2.lock")));
    EXPECT_FALSE(lock.isNamedBy(path("other.lock")));
#ifndef _WIN32
    // Windows keeps the name of a file removed while it is open until it is
    // closed, and opens nothing new under it meanwhile; Linux frees the name
    // at once, for a new file.
    fs::remove(path("evening-2.lock"));
    EXPECT_FALSE(lock.isNamedBy(path("evening-2.lock")));
    FileLock anew = take("evening-2.lock");
    EXPECT_FALSE(lock.isNamedBy(path("evening-2.lock")));
    EXPECT_TRUE(anew.isNamedBy(path("evening-2.lock")));
#endif
}

}  // namespace
}  // namespace tavolix

namespace tavolix {
namespace {

// The environment variable the data folder follows, set for one test and
// restored after it.
class VariableSet {
public:
#ifdef _WIN32
    VariableSet(const wchar_t* name, const wchar_t* value) : name_(name)
    {
        if (const wchar_t* old = ::_wgetenv(name)) {
            old_ = old;
            had_ = true;
        }
        ::_wputenv_s(name, value);
    }
    ~VariableSet() { ::_wputenv_s(name_, had_ ? old_.c_str() : L""); }

private:
    const wchar_t* name_;
    std::wstring old_;
#else
    VariableSet(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name)) {
            old_ = old;
            had_ = true;
        }
        ::setenv(name, value, 1);
    }
    ~VariableSet() { had_ ? ::setenv(name_, old_.c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::string old_;
#endif
    bool had_ = false;
};

TEST(DataFolderTest, FollowsTheSystemsPlace)
{
#ifdef _WIN32
    {
        const VariableSet local(L"LOCALAPPDATA", L"C:\\Users\\Spieler\\AppData\\Local");
        EXPECT_EQ(DataFolder::forTavolix(), fs::path(L"C:\\Users\\Spieler\\AppData\\Local\\Tavolix"));
    }
    // Without the variable the system's own known folder.
    const VariableSet none(L"LOCALAPPDATA", L"");
    const fs::path known = DataFolder::forTavolix();
    EXPECT_TRUE(known.is_absolute()) << known;
    EXPECT_EQ(known.filename(), fs::path(L"Tavolix"));
#else
    const VariableSet home("HOME", "/home/spieler");
    {
        const VariableSet data("XDG_DATA_HOME", "/daten");
        EXPECT_EQ(DataFolder::forTavolix(), fs::path("/daten/tavolix"));
    }
    for (const char* ignored : {"", "relativ/daten"}) {
        const VariableSet data("XDG_DATA_HOME", ignored);
        EXPECT_EQ(DataFolder::forTavolix(), fs::path("/home/spieler/.local/share/tavolix")) << ignored;
    }
    const VariableSet data("XDG_DATA_HOME", "");
    const VariableSet noHome("HOME", "");
    EXPECT_EQ(DataFolder::forTavolix(), fs::path());
#endif
}

}  // namespace
}  // namespace tavolix

namespace tavolix {
namespace {

// A background thread's priority reaches the threads it starts, on Linux by
// the system, on Windows through adopt(); a thread started by a normal one
// stays normal.
TEST(ThreadPriorityTest, BackgroundPriorityReachesTheThreadsABackgroundThreadStarts)
{
    ThreadPriority::Level normal;
    ThreadPriority::Level lowered;
    ThreadPriority::Level started;
    std::thread([&] {
        normal = ThreadPriority::current();
        ThreadPriority::lowerToBackground();
        lowered = ThreadPriority::current();
        const ThreadPriority::Level handed = ThreadPriority::current();
        std::thread([&] {
            ThreadPriority::adopt(handed);
            started = ThreadPriority::current();
        }).join();
    }).join();
    EXPECT_NE(lowered, normal);
    EXPECT_EQ(started, lowered);
    EXPECT_EQ(ThreadPriority::current(), normal);
}

}  // namespace
}  // namespace tavolix
