// SPDX-License-Identifier: GPL-3.0-or-later
#include "LockFile.h"

#include "JournalError.h"

namespace tavolix {

namespace {

// Opens lock files and turns FileLock's status into a lock, an empty optional for a missing file,
// or a JournalError. take() and look() share this and differ in the access they ask for and in a
// missing file, which is an error only for take().
std::optional<FileLock> open(const std::filesystem::path& file, FileLock::Access access)
{
    FileLockOpening opening = FileLock::open(file, access);
    switch (opening.status) {
    case FileLock::Status::Opened:
        // A member of a local is not moved implicitly on return.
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

}  // namespace

FileLock LockFile::take(const std::filesystem::path& file)
{
    std::optional<FileLock> lock = open(file, FileLock::Access::Take);
    if (!lock) {  // a file taken is created when missing: gone again at once
        // A missing file comes back without an error number, so ENOENT supplies the reason.
        throw JournalError(JournalFailure::Operation::OpenLock, file, ENOENT);
    }
    return std::move(*lock);
}

std::optional<FileLock> LockFile::look(const std::filesystem::path& file)
{
    return open(file, FileLock::Access::Look);
}

}  // namespace tavolix
