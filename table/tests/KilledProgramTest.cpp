// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TableFixture.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tavolix {
namespace {

namespace fs = std::filesystem;

// Another program that opens a table in this test's folder and is killed
// there (kill -9, TerminateProcess): no end, no destructor. On Linux a
// fork; on Windows, which has none, this test program again, run as a
// process of its own that does only that (TableHolder), told the folder
// in TAVOLIX_TABLE_HOLDER.
class KilledProgram {
public:
    explicit KilledProgram(const fs::path& folder);
    ~KilledProgram() { kill(); }
    KilledProgram(const KilledProgram&) = delete;
    KilledProgram& operator=(const KilledProgram&) = delete;

    // The number its table took; 0 when it did not say within a minute.
    int number() const { return number_; }
    // Kills it and waits until it is gone; whether it went.
    bool kill();

private:
    int number_ = 0;
#ifdef _WIN32
    HANDLE process_ = nullptr;
#else
    pid_t process_ = -1;
#endif
};

#ifdef _WIN32
// Waits up to a minute for `file`.
bool waitFor(const fs::path& file)
{
    for (int i = 0; i < 6000; ++i) {
        if (fs::exists(file)) {
            return true;
        }
        ::Sleep(10);
    }
    return false;
}

KilledProgram::KilledProgram(const fs::path& folder)
{
    const fs::path said = folder.parent_path() / "number";
    wchar_t self[MAX_PATH];
    if (::GetModuleFileNameW(nullptr, self, MAX_PATH) == 0) {
        return;
    }
    std::wstring command = L"\"" + std::wstring(self)
                           + L"\" --gtest_also_run_disabled_tests --gtest_filter=TableHolder.DISABLED_HoldsATableUntilKilled";
    ::_wputenv_s(L"TAVOLIX_TABLE_HOLDER", folder.c_str());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;  // none: its lines are not the test's
    PROCESS_INFORMATION child{};
    if (::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child)) {
        ::CloseHandle(child.hThread);
        process_ = child.hProcess;
    }
    ::_wputenv_s(L"TAVOLIX_TABLE_HOLDER", L"");
    if (process_ != nullptr && waitFor(said)) {
        std::ifstream(said) >> number_;
    }
}

bool KilledProgram::kill()
{
    if (process_ == nullptr) {
        return false;
    }
    ::TerminateProcess(process_, 9);
    const bool gone = ::WaitForSingleObject(process_, 60'000) == WAIT_OBJECT_0;
    ::CloseHandle(process_);
    process_ = nullptr;
    return gone;
}

// The killed program's part: run only by KilledProgram, never in a test
// run of its own (a disabled test).
TEST(TableHolder, DISABLED_HoldsATableUntilKilled)
{
    const wchar_t* folder = ::_wgetenv(L"TAVOLIX_TABLE_HOLDER");
    ASSERT_NE(folder, nullptr);
    Tables program{fs::path(folder)};
    const fs::path said = fs::path(folder).parent_path() / "number";
    std::ofstream(fs::path(said).concat(".tmp")) << program.open({}).number();
    fs::rename(fs::path(said).concat(".tmp"), said);
    ::Sleep(INFINITE);  // until killed
}
#else
KilledProgram::KilledProgram(const fs::path& folder)
{
    int ready[2];
    if (pipe(ready) != 0) {
        return;
    }
    process_ = fork();
    if (process_ == 0) {
        Tables program(folder);
        const int number = program.open({}).number();
        (void)!write(ready[1], &number, sizeof number);
        for (;;) {
            pause();  // until killed
        }
    }
    close(ready[1]);
    if (process_ > 0 && read(ready[0], &number_, sizeof number_) != static_cast<ssize_t>(sizeof number_)) {
        number_ = 0;
    }
    close(ready[0]);
}

bool KilledProgram::kill()
{
    if (process_ <= 0) {
        return false;
    }
    ::kill(process_, SIGKILL);
    int status = 0;
    const bool gone = waitpid(process_, &status, 0) == process_ && WIFSIGNALED(status);
    process_ = -1;
    return gone;
}
#endif

using KilledProgramTest = TableTest;

// A program killed at its table leaves its number free for the next
// program: the system drops its lock however it ends.
TEST_F(KilledProgramTest, LeavesItsTableNumberFree)
{
    fs::create_directories(folder());
    KilledProgram killed(folder());
    ASSERT_EQ(killed.number(), 1);
    {
        Tables program(folder());
        EXPECT_EQ(program.open({}).number(), 2);
    }
    ASSERT_TRUE(killed.kill());
    Tables program(folder());
    EXPECT_EQ(program.open({}).number(), 1);
}

}  // namespace
}  // namespace tavolix
