// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tavolix {

// How eagerly the system runs a thread. Work that a window waits for only
// now and then (a simulation beside the table) runs as background work: the
// same share of the cores, but a window's event loop, waking up, goes first.
// Threads started by a background thread are background threads too: Linux
// passes the policy on to them by itself, Windows does not, so a thread
// takes its starter's priority by hand (`adopt`).
class ThreadPriority {
public:
    // The calling thread's priority (its scheduling policy on Linux, its
    // priority on Windows), to hand to the threads it starts.
    struct Level {
        int value = 0;
        bool operator==(const Level&) const = default;
    };
    static Level current();
    // Gives the calling thread the priority `level` (from current() in the
    // thread that started it); nothing where the system passes it on.
    static void adopt(Level level);
    // Marks the calling thread as background work.
    static void lowerToBackground();
};

}  // namespace tavolix
