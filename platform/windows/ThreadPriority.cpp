// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ThreadPriority.h"

#include <windows.h>

namespace tavolix {

// Reads and sets the priority of the calling thread only, so a level from current() reaches
// another thread when that thread passes it to adopt(). A failed read counts as normal.
ThreadPriority::Level ThreadPriority::current()
{
    const int priority = ::GetThreadPriority(::GetCurrentThread());
    return {priority == THREAD_PRIORITY_ERROR_RETURN ? THREAD_PRIORITY_NORMAL : priority};
}

void ThreadPriority::adopt(Level level)
{
    // A normal level makes no call, so adopt() leaves a thread already lowered as it is.
    if (level.value != THREAD_PRIORITY_NORMAL) {
        ::SetThreadPriority(::GetCurrentThread(), level.value);
    }
}

void ThreadPriority::lowerToBackground()
{
    ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
}

}  // namespace tavolix
