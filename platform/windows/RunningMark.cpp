// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/RunningMark.h"

#include <windows.h>

namespace tavolix {

void RunningMark::set()
{
    // Never closed: the mutex lives as long as the program, and goes with
    // it also when it is killed.
    static const HANDLE mark = ::CreateMutexW(nullptr, FALSE, Name);
    (void)mark;
}

bool RunningMark::anyRunning()
{
    const HANDLE mark = ::OpenMutexW(SYNCHRONIZE, FALSE, Name);
    if (mark == nullptr) {
        return false;
    }
    ::CloseHandle(mark);
    return true;
}

}  // namespace tavolix
