// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileReplacement.h"

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <random>
#include <windows.h>

#include "WindowsError.h"

#include "WideText.h"

namespace tavolix {

namespace {
constexpr int RetriesInUse = 20;
constexpr DWORD RetryPauseMs = 50;

// Windows refuses to replace a file that another program has open without
// sharing its deletion (Excel with a CSV) as "access denied", the same
// answer as for a missing permission. Which one it is shows when the file
// is opened for deleting it: another program's handle answers with a
// sharing violation.
DWORD whyNotReplaced(DWORD error, const std::wstring& target)
{
    if (error != ERROR_ACCESS_DENIED) {
        return error;
    }
    const HANDLE handle = ::CreateFileW(target.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD opening = ::GetLastError();
        return WindowsError::inUse(opening) ? opening : error;
    }
    ::CloseHandle(handle);
    return error;
}
}  // namespace

bool FileReplacement::isSpecial(const std::string& path)
{
    const std::wstring wide = WideText::fromUtf8(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return true;
    }
    // A device such as NUL or CON, or a pipe, is no file on a disk.
    const HANDLE handle =
        ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    const DWORD type = ::GetFileType(handle);
    ::CloseHandle(handle);
    return type != FILE_TYPE_DISK;
}

std::string FileReplacement::followLink(const std::string& path)
{
    // Replacing a file through a link replaces the link on Windows too; the
    // file it leads to is the one to replace.
    const DWORD attributes = ::GetFileAttributesW(WideText::fromUtf8(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        return path;
    }
    const HANDLE handle = ::CreateFileW(WideText::fromUtf8(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return path;
    }
    std::wstring resolved(32768, L'\0');
    const DWORD size = ::GetFinalPathNameByHandleW(handle, resolved.data(), static_cast<DWORD>(resolved.size()),
                                                   FILE_NAME_NORMALIZED);
    ::CloseHandle(handle);
    if (size == 0 || size >= resolved.size()) {
        return path;
    }
    resolved.resize(size);
    return WideText::toUtf8(resolved);
}

std::FILE* FileReplacement::createTemporary(const std::string& prefix, std::string& path)
{
    std::random_device random;
    static const char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix;
        for (int i = 0; i < 6; ++i) {
            name += Letters[random() % (sizeof Letters - 1)];
        }
        // Shared for deleting: the console's interrupt handler removes the
        // file while this stream still has it open (the system takes it
        // away once the program's handle is gone).
        const HANDLE handle = ::CreateFileW(WideText::fromUtf8(name).c_str(), GENERIC_WRITE,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                            CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
                continue;
            }
            errno = WindowsError::errnoOf(error);
            return nullptr;
        }
        const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
        if (fd == -1) {
            ::CloseHandle(handle);
            ::DeleteFileW(WideText::fromUtf8(name).c_str());
            errno = EMFILE;
            return nullptr;
        }
        std::FILE* stream = ::_fdopen(fd, "wb");
        if (stream == nullptr) {
            const int saved = errno;
            ::_close(fd);
            ::_wunlink(WideText::fromUtf8(name).c_str());
            errno = saved;
            return nullptr;
        }
        path = name;
        return stream;
    }
    errno = EEXIST;
    return nullptr;
}

bool FileReplacement::sync(std::FILE* stream)
{
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
    if (handle == INVALID_HANDLE_VALUE || !::FlushFileBuffers(handle)) {
        errno = EIO;
        return false;
    }
    return true;
}

bool FileReplacement::replace(const std::string& from, const std::string& to)
{
    // Write-through: the move is on the disk when the call returns, as a
    // rename is after the fsync on Linux. A target that another program
    // holds open for a moment (a virus scanner, a sync client) is tried
    // again for about a second; one open in Excel stays refused, as "in
    // use", not as "access denied".
    const std::wstring source = WideText::fromUtf8(from);
    const std::wstring target = WideText::fromUtf8(to);
    for (int attempt = 0;; ++attempt) {
        if (::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return true;
        }
        const DWORD error = whyNotReplaced(::GetLastError(), target);
        if (!WindowsError::inUse(error) || attempt == RetriesInUse) {
            errno = WindowsError::errnoOf(error);
            return false;
        }
        ::Sleep(RetryPauseMs);
    }
}

void FileReplacement::remove(const std::string& path)
{
    ::DeleteFileW(WideText::fromUtf8(path).c_str());
}

}  // namespace tavolix
