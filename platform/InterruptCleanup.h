// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace tavolix {

// Files to remove when the program is interrupted before it can remove them
// itself: on Linux by an interrupt (Ctrl+C), a hang-up or a termination
// signal; on Windows by Ctrl+C, Ctrl+Break, closing the console, log-off or
// shutdown. The program then ends as it would have without this.
//
// On Linux a signal that was ignored when the first file was watched stays
// ignored (nohup), and the signals' handling from before comes back once no
// file is watched. Up to MaxFiles at once.
class InterruptCleanup {
public:
    static constexpr int MaxFiles = 4;

    // Holds interrupts back while it lives, so that none arrives between
    // creating a file and watching it.
    class Hold {
    public:
        Hold();
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        alignas(8) unsigned char saved_[128];
    };

    // Removes `path` (UTF-8) on an interrupt from now on; returns its slot
    // for unwatch(), or -1 when it cannot be watched (too many files, or too
    // long a path).
    static int watch(const std::string& path);
    // Stops watching the file of `slot` (nothing for -1).
    static void unwatch(int slot);
};

}  // namespace tavolix
