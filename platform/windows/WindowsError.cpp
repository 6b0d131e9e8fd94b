// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowsError.h"

#include <cerrno>

namespace tavolix {

// Maps Windows error codes to errno values by a fixed table and picks out the two codes that mean
// a file is in use; the result depends on the argument alone.
bool WindowsError::inUse(DWORD error)
{
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

int WindowsError::errnoOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
        return EACCES;
    // The same two codes as in inUse(): keep both lists alike, or EBUSY and inUse() disagree.
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EBUSY;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    // A code without a case, even ERROR_SUCCESS, becomes EIO, so the result is never 0.
    default:
        return EIO;
    }
}

}  // namespace tavolix
