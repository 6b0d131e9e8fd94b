// SPDX-License-Identifier: GPL-3.0-or-later
#include "EveningLock.h"

#include <cerrno>
#include <string>

#include "JournalError.h"
#include "LockFile.h"

namespace tavolix {

std::filesystem::path EveningLock::pathFor(const std::filesystem::path& folder, std::int64_t evening)
{
    return folder / ("evening-" + std::to_string(evening) + ".lock");
}

std::optional<EveningLock> EveningLock::take(const std::filesystem::path& file)
{
    // releaseAndRemove() removes the file before it lets go of the lock, so
    // a lock got on a file opened just before the removal locks nothing
    // anybody can find: taken only while the name still leads to the file
    // that is locked, else again on the file of that name now.
    for (;;) {
        FileLock lock = LockFile::take(file);
        switch (lock.tryLock(FileLock::Mode::Exclusive)) {
        case FileLock::Result::Busy:
            return std::nullopt;
        case FileLock::Result::Failed:
            throw JournalError(JournalFailure::Operation::Lock, file, errno);
        case FileLock::Result::Locked:
            break;
        }
        if (lock.isNamedBy(file)) {
            return EveningLock(std::move(lock), file);
        }
    }
}

bool EveningLock::isHeld(const std::filesystem::path& file)
{
    std::optional<FileLock> lock = LockFile::look(file);
    // A shared lock: two programs looking at the same time do not see each
    // other as holders.
    return lock && lock->tryLock(FileLock::Mode::Shared) == FileLock::Result::Busy;
}

EveningLock::EveningLock(EveningLock&& other) noexcept
    : lock_(std::move(other.lock_)), file_(std::move(other.file_))
{
    other.lock_.reset();
}

EveningLock::~EveningLock() = default;

void EveningLock::releaseAndRemove()
{
    if (lock_) {
        std::error_code ignored;  // a lock file left behind is harmless
        std::filesystem::remove(file_, ignored);
        lock_.reset();
    }
}

}  // namespace tavolix
