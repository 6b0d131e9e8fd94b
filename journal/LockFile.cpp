// SPDX-License-Identifier: GPL-3.0-or-later
#include "LockFile.h"

#include "JournalError.h"

namespace tavolix {

std::optional<FileLock> LockFile::open(const std::filesystem::path& file, Access access)
{
    FileLockOpening opening = FileLock::open(file, access);
    switch (opening.status) {
    case FileLock::Status::Opened:
        return std::move(opening.lock);
    case FileLock::Status::Missing:
        return std::nullopt;
    case FileLock::Status::NotRegular:
        throw JournalError(JournalFailure::Operation::NotARegularFile, file, 0);
    case FileLock::Status::Failed:
        break;
    }
    throw JournalError(JournalFailure::Operation::OpenLock, file, opening.error);
}

}  // namespace tavolix
