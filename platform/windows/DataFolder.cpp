// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DataFolder.h"

#include <cstdlib>
#include <shlobj.h>
#include <windows.h>

namespace tavolix {

// The environment variable goes first; an unset, empty or relative value falls through to the
// system's known folder.
std::filesystem::path DataFolder::forTavolix()
{
    if (const wchar_t* value = ::_wgetenv(L"LOCALAPPDATA"); value != nullptr && *value != L'\0') {
        std::filesystem::path local(value);
        // A relative value would make the folder depend on the current directory.
        if (local.is_absolute()) {
            return local / L"Tavolix";
        }
    }
    PWSTR known = nullptr;
    std::filesystem::path folder;
    if (::SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &known) == S_OK) {
        folder = std::filesystem::path(known) / L"Tavolix";
    }
    ::CoTaskMemFree(known);
    // Still empty when neither source gave a folder, so callers must check.
    return folder;
}

const char* DataFolder::described()
{
    return "%LOCALAPPDATA%\\Tavolix";
}

}  // namespace tavolix
