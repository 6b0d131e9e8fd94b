// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PrivateFile.h"

#include <cerrno>
#include <windows.h>

#include "WindowsError.h"

namespace tavolix {

// Creates an empty file and closes it at once, telling a name already taken apart from other
// failures; error receives an errno value, or 0 on success.
PrivateFile::Result PrivateFile::create(const std::filesystem::path& file, int& error)
{
    // CREATE_NEW checks and creates in one step: of two callers racing for a name only one gets
    // Created, and an existing file keeps its content.
    const HANDLE handle = ::CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD code = ::GetLastError();
        if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) {
            error = EEXIST;
            return Result::Exists;
        }
        error = WindowsError::errnoOf(code);
        return Result::CreateFailed;
    }
    ::CloseHandle(handle);
    error = 0;
    return Result::Created;
}

}  // namespace tavolix
