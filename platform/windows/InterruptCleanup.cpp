// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/InterruptCleanup.h"

#include <array>
#include <mutex>
#include <windows.h>

#include "WideText.h"

namespace tavolix {

namespace {

// Windows calls the console's handlers on a thread of their own, not in the
// middle of the program's code: a mutex is enough.
std::mutex watchedMutex;
std::array<std::wstring, InterruptCleanup::MaxFiles> pendingPath;
int watched = 0;

BOOL WINAPI removePending(DWORD)
{
    {
        const std::lock_guard lock(watchedMutex);
        for (std::wstring& path : pendingPath) {
            if (!path.empty()) {
                ::DeleteFileW(path.c_str());
                path.clear();
            }
        }
    }
    return FALSE;  // the next handler, in the end the system's, ends the program
}

}  // namespace

InterruptCleanup::Hold::Hold() : saved_{} {}

InterruptCleanup::Hold::~Hold() = default;

int InterruptCleanup::watch(const std::string& path)
{
    const std::lock_guard lock(watchedMutex);
    int slot = 0;
    while (slot < MaxFiles && !pendingPath[static_cast<std::size_t>(slot)].empty()) {
        ++slot;
    }
    if (slot == MaxFiles || path.empty()) {
        return -1;
    }
    pendingPath[static_cast<std::size_t>(slot)] = WideText::fromUtf8(path);
    if (watched++ == 0) {
        ::SetConsoleCtrlHandler(removePending, TRUE);
    }
    return slot;
}

void InterruptCleanup::unwatch(int slot)
{
    if (slot < 0) {
        return;
    }
    const std::lock_guard lock(watchedMutex);
    pendingPath[static_cast<std::size_t>(slot)].clear();
    if (--watched == 0) {
        ::SetConsoleCtrlHandler(removePending, FALSE);
    }
}

}  // namespace tavolix
