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

}  // namespace tavolix
