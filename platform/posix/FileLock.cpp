// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavolix {

// Opens a lock file and takes flock locks on it without waiting. open() hands out a FileLock only
// for a regular file, and the other methods work on its descriptor until close(). The lock belongs
// to the open file, so two opens of one name exclude each other even within a process.
FileLockOpening FileLock::open(const std::filesystem::path& file, Access access)
{
    // O_NONBLOCK keeps a read-only open of a FIFO from waiting for a writer, so that the type
    // check below is reached.
    const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (access == Access::Take ? O_RDWR | O_CREAT : O_RDONLY);
    const int fd = ::open(file.c_str(), flags, 0600);
    if (fd < 0) {
        const int error = errno;
        if (access == Access::Look && error == ENOENT) {
            return {std::nullopt, Status::Missing, error};
        }
        // O_NOFOLLOW refuses a symbolic link with ELOOP, and a folder cannot
        // be opened for writing: neither is a regular file.
        const bool notRegular = error == ELOOP || error == EISDIR;
        return {std::nullopt, notRegular ? Status::NotRegular : Status::Failed, error};
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        return {std::nullopt, Status::Failed, error};
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return {std::nullopt, Status::NotRegular, 0};
    }
    return {FileLock(fd), Status::Opened, 0};
}

FileLock::Result FileLock::tryLock(Mode mode)
{
    if (::flock(static_cast<int>(handle_), (mode == Mode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) {
        return Result::Locked;
    }
    return errno == EWOULDBLOCK ? Result::Busy : Result::Failed;
}

void FileLock::unlock()
{
    ::flock(static_cast<int>(handle_), LOCK_UN);
}

bool FileLock::isNamedBy(const std::filesystem::path& file) const
{
    struct stat open {};
    struct stat named {};
    // Device and inode together identify a file: one created anew under the same name does not
    // match while this one is open.
    return ::fstat(static_cast<int>(handle_), &open) == 0 && ::lstat(file.c_str(), &named) == 0
           && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

void FileLock::close()
{
    if (handle_ >= 0) {
        ::close(static_cast<int>(handle_));
        // Makes a second close() do nothing, as the number may by then belong to another file.
        handle_ = -1;
    }
}

}  // namespace tavolix
