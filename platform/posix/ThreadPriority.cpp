// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ThreadPriority.h"

#include <pthread.h>
#include <sched.h>

namespace tavolix {

ThreadPriority::Level ThreadPriority::current()
{
    int policy = SCHED_OTHER;
    sched_param parameters{};
    ::pthread_getschedparam(::pthread_self(), &policy, &parameters);
    return {policy};
}

void ThreadPriority::adopt(Level)
{
    // A new thread takes its starter's policy (PTHREAD_INHERIT_SCHED).
}

void ThreadPriority::lowerToBackground()
{
    sched_param batch{};
    ::pthread_setschedparam(::pthread_self(), SCHED_BATCH, &batch);
}

}  // namespace tavolix
