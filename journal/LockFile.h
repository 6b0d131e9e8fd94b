// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>

#include "platform/FileLock.h"

namespace tavolix {

// Opens the small files beside the journal that carry the locks, as
// FileLock opens them (without waiting, never through a link, only a
// regular file), with the journal's errors.
class LockFile {
public:
    using Access = FileLock::Access;

    // The open file, or nothing for a missing file looked at. Throws
    // JournalError when it cannot be opened or is not a regular file.
    static std::optional<FileLock> open(const std::filesystem::path& file, Access access);
};

}  // namespace tavolix
