// SPDX-License-Identifier: GPL-3.0-or-later
// QuitSignals on Linux: SIGTERM, SIGHUP and SIGINT, through a socket pair
// that the event loop watches.
#include "../QuitSignals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace tavolix {

namespace {

constexpr int Signals[] = {SIGTERM, SIGHUP, SIGINT};
// At file scope because a signal handler gets no object; one pair serves the whole process. -1
// means not open.
int pipeEnds[2] = {-1, -1};

// Only write() is called, which is allowed in a signal handler. errno is put back because the
// interrupted code may be about to read it.
extern "C" void writeQuitByte(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[0], &byte, 1);
    errno = saved;
}

}  // namespace

void QuitSignals::watch()
{
    // Non-blocking, so that a full buffer cannot hold up the handler and the reading loop ends
    // once the socket is empty.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pipeEnds) != 0) {
        return;  // the default handling stays: the program ends at once
    }
    auto* notifier = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, this);
    watcher_ = notifier;
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        while (::read(pipeEnds[1], bytes, sizeof bytes) > 0) {
        }
        received();
    });
    for (const int s : Signals) {
        struct sigaction before {};
        // A signal ignored from the start, as SIGHUP is under nohup, stays ignored.
        if (::sigaction(s, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction handler {};
        handler.sa_handler = writeQuitByte;
        sigemptyset(&handler.sa_mask);
        handler.sa_flags = SA_RESTART;
        ::sigaction(s, &handler, nullptr);
    }
}

void QuitSignals::unwatch()
{
    // The handlers go before the sockets close, so that no signal writes to a closed descriptor. A
    // handler set by other code since is left alone.
    for (const int s : Signals) {
        struct sigaction now {};
        if (::sigaction(s, nullptr, &now) == 0 && now.sa_handler == writeQuitByte) {
            std::signal(s, SIG_DFL);
        }
    }
    delete watcher_;
    watcher_ = nullptr;
    for (int& end : pipeEnds) {
        if (end >= 0) {
            ::close(end);
            end = -1;
        }
    }
}

}  // namespace tavolix
