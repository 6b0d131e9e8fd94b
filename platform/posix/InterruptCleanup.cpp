// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/InterruptCleanup.h"

#include <climits>
#include <csignal>
#include <cstring>
#include <iterator>
#include <pthread.h>
#include <unistd.h>

namespace tavolix {

namespace {

// The files being watched, for the signal handler: it may only use
// async-signal-safe calls, so each path is a plain array set before its slot
// is marked pending.
char pendingPath[InterruptCleanup::MaxFiles][PATH_MAX + 1];
volatile std::sig_atomic_t pending[InterruptCleanup::MaxFiles] = {};
int watched = 0;  // slots in use; the handler is installed while any is
constexpr int CleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr std::size_t CleanupSignalCount = std::size(CleanupSignals);

// What each signal did before the handler took it over. A signal that was
// ignored (as nohup leaves SIGHUP) is not taken over: it stays ignored.
struct sigaction previousActions[CleanupSignalCount];
bool takenOver[CleanupSignalCount];

sigset_t cleanupSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int s : CleanupSignals) {
        sigaddset(&set, s);
    }
    return set;
}

extern "C" void removePendingAndResignal(int signal)
{
    for (int slot = 0; slot < InterruptCleanup::MaxFiles; ++slot) {
        if (pending[slot] != 0) {
            ::unlink(pendingPath[slot]);
            pending[slot] = 0;
        }
    }
    // Hand the signal on to what was there before, which for this program
    // is the default: it ends the process once this handler returns.
    for (std::size_t i = 0; i < CleanupSignalCount; ++i) {
        if (CleanupSignals[i] == signal) {
            ::sigaction(signal, &previousActions[i], nullptr);
        }
    }
    ::raise(signal);
}

}  // namespace

static_assert(sizeof(sigset_t) <= sizeof(InterruptCleanup::Hold) && alignof(sigset_t) <= 8);

InterruptCleanup::Hold::Hold()
{
    const sigset_t set = cleanupSignalSet();
    ::pthread_sigmask(SIG_BLOCK, &set, reinterpret_cast<sigset_t*>(saved_));
}

InterruptCleanup::Hold::~Hold()
{
    ::pthread_sigmask(SIG_SETMASK, reinterpret_cast<const sigset_t*>(saved_), nullptr);
}

int InterruptCleanup::watch(const std::string& path)
{
    const Hold held;
    int slot = 0;
    while (slot < MaxFiles && pending[slot] != 0) {
        ++slot;
    }
    if (path.size() > PATH_MAX || slot == MaxFiles) {
        return -1;
    }
    std::memcpy(pendingPath[slot], path.c_str(), path.size() + 1);
    pending[slot] = 1;
    if (watched++ > 0) {
        return slot;  // the handler is there already
    }
    struct sigaction action {};
    action.sa_handler = removePendingAndResignal;
    action.sa_mask = cleanupSignalSet();
    for (std::size_t i = 0; i < CleanupSignalCount; ++i) {
        ::sigaction(CleanupSignals[i], nullptr, &previousActions[i]);
        takenOver[i] = previousActions[i].sa_handler != SIG_IGN;
        if (takenOver[i]) {
            ::sigaction(CleanupSignals[i], &action, nullptr);
        }
    }
    return slot;
}

void InterruptCleanup::unwatch(int slot)
{
    if (slot < 0) {
        return;
    }
    const Hold held;
    pending[slot] = 0;
    if (--watched > 0) {
        return;
    }
    for (std::size_t i = 0; i < CleanupSignalCount; ++i) {
        if (takenOver[i]) {
            ::sigaction(CleanupSignals[i], &previousActions[i], nullptr);
            takenOver[i] = false;
        }
    }
}

}  // namespace tavolix
