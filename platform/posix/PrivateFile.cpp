// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PrivateFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavolix {

PrivateFile::Result PrivateFile::create(const std::filesystem::path& file, int& error)
{
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = errno;
        return error == EEXIST ? Result::Exists : Result::CreateFailed;
    }
    // The umask may have taken bits that 0600 asked for.
    const int rc = ::fchmod(fd, 0600);
    error = errno;
    ::close(fd);
    return rc == 0 ? Result::Created : Result::PermissionsFailed;
}

}  // namespace tavolix
