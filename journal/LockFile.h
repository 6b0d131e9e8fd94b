// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

namespace tavolix {

// Opens the small files beside the journal that carry flock locks. Anybody
// who can write to the folder can put something else under such a name: a
// FIFO or a device would make a plain open() wait for a writer for ever,
// and a symbolic link would have the lock (and its creation) happen
// somewhere else. So the file is opened without waiting (O_NONBLOCK),
// never through a symbolic link (O_NOFOLLOW), and kept only when it is a
// regular file.
class LockFile {
public:
    enum class Access {
        Take,  // read and write, created with mode 0600 when missing
        Look,  // read only, never created: works on a read-only folder
    };

    // The descriptor (close-on-exec), or -1 for a missing file looked at.
    // Throws JournalError when it cannot be opened or is not a regular file.
    static int open(const std::filesystem::path& file, Access access);
};

}  // namespace tavolix
