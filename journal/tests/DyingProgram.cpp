// SPDX-License-Identifier: GPL-3.0-or-later
#include "DyingProgram.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "journal/EveningJournal.h"

namespace tavolix::test {

namespace fs = std::filesystem;

namespace {

// The root reaches the child through its inherited environment, since the command line carries
// only test options.
constexpr const wchar_t* FolderVariable = L"TAVOLIX_DYING_PROGRAM";

// Waits up to a minute for `file`.
bool waitFor(const fs::path& file)
{
    // 6000 waits of 10 ms make 60 seconds.
    for (int i = 0; i < 6000; ++i) {
        if (fs::exists(file)) {
            return true;
        }
        ::Sleep(10);
    }
    return false;
}

}  // namespace

// The dying program's part: run only by DyingProgram, never in a test run
// of its own (a disabled test).
TEST(DyingProgram, DISABLED_RecordsAndDies)
{
    const wchar_t* root = ::_wgetenv(FolderVariable);
    // The variable is missing when the disabled tests are run by hand; the test then fails here,
    // before it touches any folder.
    ASSERT_NE(root, nullptr);
    EveningJournal::Opened opened = EveningJournal::open(fs::path(root) / "data" / "tavolix");
    std::int64_t id = 0;
    if (opened.journal) {
        id = opened.journal->begin(1000, {}, 42);
        opened.journal->append(id, JournalAction::numberPlayed(8, 43));
        opened.journal->append(id, JournalAction::numberPlayed(9, 44));
    }
    // The id is written even when it is 0, so the parent need not wait out its minute. The file
    // gets its final name only once it is complete, because the parent reads "id" as soon as that
    // name exists.
    std::ofstream(fs::path(root) / "id.tmp") << id;
    fs::rename(fs::path(root) / "id.tmp", fs::path(root) / "id");
    waitFor(fs::path(root) / "finish");
    ::TerminateProcess(::GetCurrentProcess(), 0);  // dies: no end, no destructor
}

DyingProgram::DyingProgram(const fs::path& root) : root_(root)
{
    wchar_t self[MAX_PATH];
    // On this return process_ stays null, so evening() gives 0 and die() gives false.
    if (::GetModuleFileNameW(nullptr, self, MAX_PATH) == 0) {
        return;
    }
    // The quotes keep a program path with spaces together as one argument.
    std::wstring command = L"\"" + std::wstring(self)
                           + L"\" --gtest_also_run_disabled_tests --gtest_filter=DyingProgram.DISABLED_RecordsAndDies";
    ::_wputenv_s(FolderVariable, root_.c_str());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;  // none: its lines are not the test's
    PROCESS_INFORMATION child{};
    // CreateProcessW may write into the command line, so it gets the string's own writable buffer.
    if (::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child)) {
        ::CloseHandle(child.hThread);
        process_ = child.hProcess;
    }
    ::_wputenv_s(FolderVariable, L"");
}

DyingProgram::~DyingProgram()
{
    if (process_ != nullptr) {
        ::TerminateProcess(process_, 0);
        ::CloseHandle(process_);
    }
}

std::int64_t DyingProgram::evening()
{
    std::int64_t id = 0;
    // The wait makes it possible to call this right after the constructor.
    if (process_ != nullptr && waitFor(root_ / "id")) {
        std::ifstream(root_ / "id") >> id;
    }
    return id;
}

bool DyingProgram::die()
{
    if (process_ == nullptr) {
        return false;
    }
    // The child looks only for the file's existence; its content does not matter.
    std::ofstream(root_ / "finish") << "x";
    const bool gone = ::WaitForSingleObject(process_, 60'000) == WAIT_OBJECT_0;
    ::CloseHandle(process_);
    // Keeps the destructor away from the closed handle and makes a second die() return false.
    process_ = nullptr;
    return gone;
}

}  // namespace tavolix::test
