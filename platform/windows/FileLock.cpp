// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileLock.h"

#include <cerrno>
#include <windows.h>

#include "WindowsError.h"

namespace tavolix {

namespace {

HANDLE handleOf(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}


// The whole of the lock's first byte: the file itself stays empty, and a
// range beyond its end can be locked.
bool lockFirstByte(HANDLE handle, DWORD flags)
{
    OVERLAPPED at{};
    return ::LockFileEx(handle, flags | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) != 0;
}

}  // namespace

FileLockOpening FileLock::open(const std::filesystem::path& file, Access access)
{
    // FILE_FLAG_OPEN_REPARSE_POINT opens a link itself, never what it leads
    // to; a link is then no regular file. FILE_FLAG_BACKUP_SEMANTICS opens a
    // folder too, so that it is told apart as no regular file. Deleting stays allowed (the
    // evening's lock file is removed while a look may have it open).
    const DWORD rights = access == Access::Take ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
    const HANDLE handle = ::CreateFileW(file.c_str(), rights, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, access == Access::Take ? OPEN_ALWAYS : OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const int error = WindowsError::errnoOf(::GetLastError());
        if (access == Access::Look && error == ENOENT) {
            return {std::nullopt, Status::Missing, error};
        }
        return {std::nullopt, Status::Failed, error};
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = ::GetFileInformationByHandle(handle, &info) != 0;
    const bool regular = known && ::GetFileType(handle) == FILE_TYPE_DISK
                         && (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
    if (!regular) {
        const int error = known ? 0 : WindowsError::errnoOf(::GetLastError());
        ::CloseHandle(handle);
        return {std::nullopt, known ? Status::NotRegular : Status::Failed, error};
    }
    return {FileLock(reinterpret_cast<std::intptr_t>(handle)), Status::Opened, 0};
}

FileLock::Result FileLock::tryLock(Mode mode)
{
    // LockFileEx cannot change a lock held: it is given up first, as flock
    // does when it converts one.
    OVERLAPPED at{};
    ::UnlockFileEx(handleOf(handle_), 0, 1, 0, &at);
    if (lockFirstByte(handleOf(handle_), mode == Mode::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0)) {
        return Result::Locked;
    }
    const DWORD error = ::GetLastError();
    if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) {
        return Result::Busy;
    }
    errno = WindowsError::errnoOf(error);
    return Result::Failed;
}

void FileLock::unlock()
{
    OVERLAPPED at{};
    ::UnlockFileEx(handleOf(handle_), 0, 1, 0, &at);
}

bool FileLock::isNamedBy(const std::filesystem::path& file) const
{
    BY_HANDLE_FILE_INFORMATION open{};
    if (!::GetFileInformationByHandle(handleOf(handle_), &open)) {
        return false;
    }
    const HANDLE named = ::CreateFileW(file.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (named == INVALID_HANDLE_VALUE) {
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool same = ::GetFileInformationByHandle(named, &info) != 0
                      && info.dwVolumeSerialNumber == open.dwVolumeSerialNumber
                      && info.nFileIndexHigh == open.nFileIndexHigh && info.nFileIndexLow == open.nFileIndexLow;
    ::CloseHandle(named);
    return same;
}

void FileLock::close()
{
    if (handle_ != -1 && handle_ != 0) {
        ::CloseHandle(handleOf(handle_));
    }
    handle_ = -1;
}

}  // namespace tavolix
