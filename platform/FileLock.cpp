// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileLock.h"

// What both systems share; open, the locking and close() are each system's.

namespace tavolix {

FileLock::FileLock(FileLock&& other) noexcept : handle_(other.handle_)
{
    other.handle_ = -1;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept
{
    if (this != &other) {
        close();
        handle_ = other.handle_;
        other.handle_ = -1;
    }
    return *this;
}

FileLock::~FileLock()
{
    close();
}

}  // namespace tavolix
