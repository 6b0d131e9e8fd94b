// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>

#include "platform/FileLock.h"

namespace tavolix {

// Opens the small files beside the journal that carry the locks, as
// FileLock opens them (without waiting, never through a link, only a
// regular file), with the journal's errors: JournalError when a file
// cannot be opened or is not a regular file.
class LockFile {
public:
    // Opens the file for locking, creating it (owner only) when missing.
    static FileLock take(const std::filesystem::path& file);
    // Opens the file to look at its lock; nothing when it is missing.
    // Creates nothing: works on a read-only folder.
    static std::optional<FileLock> look(const std::filesystem::path& file);
};

}  // namespace tavolix
