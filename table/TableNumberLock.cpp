// SPDX-License-Identifier: GPL-3.0-or-later
#include "TableNumberLock.h"

#include <cerrno>
#include <string>

#include "journal/JournalError.h"
#include "journal/LockFile.h"

namespace tavolix {

std::filesystem::path TableNumberLock::pathFor(const std::filesystem::path& folder, int number)
{
    // Programs sharing a folder exclude each other only if they build the same name for a number:
    // 3 gives "table-3.lock" in each.
    return folder / ("table-" + std::to_string(number) + ".lock");
}

std::optional<TableNumberLock> TableNumberLock::claim(const std::filesystem::path& folder, int number)
{
    const std::filesystem::path file = pathFor(folder, number);
    FileLock lock = LockFile::take(file);
    switch (lock.tryLock(FileLock::Mode::Exclusive)) {
    case FileLock::Result::Locked:
        return TableNumberLock(std::move(lock), number);
    case FileLock::Result::Busy:
        // An expected outcome, not an error: Tables::claimFree goes on to another number.
        return std::nullopt;
    case FileLock::Result::Failed:
        break;
    }
    // Failed ends up here; errno is read only now, so no call that may change it belongs between
    // tryLock and this line.
    throw JournalError(JournalFailure::Operation::Lock, file, errno);
}

}  // namespace tavolix
