// SPDX-License-Identifier: GPL-3.0-or-later
#include "EveningLock.h"

#include <cerrno>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "JournalError.h"
#include "LockFile.h"

namespace tavolix {

std::filesystem::path EveningLock::pathFor(const std::filesystem::path& folder, std::int64_t evening)
{
    return folder / ("evening-" + std::to_string(evening) + ".lock");
}

std::optional<EveningLock> EveningLock::take(const std::filesystem::path& file)
{
    // releaseAndRemove() unlinks the file before it lets go of the lock, so
    // a lock got on a file opened just before the unlink locks nothing
    // anybody can find: taken only while the name still leads to the file
    // that is locked, else again on the file of that name now.
    for (;;) {
        const int fd = LockFile::open(file, LockFile::Access::Take);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK) {
                return std::nullopt;
            }
            throw JournalError(JournalFailure::Operation::Lock, file, error);
        }
        struct stat locked {};
        struct stat named {};
        if (::fstat(fd, &locked) != 0 || (::lstat(file.c_str(), &named) != 0 && errno != ENOENT)) {
            const int error = errno;
            ::close(fd);
            throw JournalError(JournalFailure::Operation::Lock, file, error);
        }
        if (named.st_ino == locked.st_ino && named.st_dev == locked.st_dev) {
            return EveningLock(fd, file);
        }
        ::close(fd);
    }
}

bool EveningLock::isHeld(const std::filesystem::path& file)
{
    const int fd = LockFile::open(file, LockFile::Access::Look);
    if (fd < 0) {
        return false;
    }
    // A shared lock: two programs looking at the same time do not see each
    // other as holders.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

EveningLock::EveningLock(EveningLock&& other) noexcept : fd_(other.fd_), file_(std::move(other.file_))
{
    other.fd_ = -1;
}

EveningLock::~EveningLock()
{
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void EveningLock::releaseAndRemove()
{
    if (fd_ >= 0) {
        ::unlink(file_.c_str());
        ::close(fd_);
        fd_ = -1;
    }
}

}  // namespace tavolix
