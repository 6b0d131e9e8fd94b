// SPDX-License-Identifier: GPL-3.0-or-later
#include "LockFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "JournalError.h"

namespace tavolix {

int LockFile::open(const std::filesystem::path& file, Access access)
{
    const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (access == Access::Take ? O_RDWR | O_CREAT : O_RDONLY);
    const int fd = ::open(file.c_str(), flags, 0600);
    if (fd < 0) {
        if (access == Access::Look && errno == ENOENT) {
            return -1;
        }
        throw JournalError(JournalFailure::Operation::OpenLock, file, errno);
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        throw JournalError(JournalFailure::Operation::OpenLock, file, error);
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        throw JournalError(JournalFailure::Operation::NotARegularFile, file, 0);
    }
    return fd;
}

}  // namespace tavolix
