// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

namespace tavolix {

// The errno value that says what a Windows error code says, for the
// program's messages, which know errno values (SystemErrorText).
class WindowsError {
public:
    // A sharing or lock violation ("in use") becomes EBUSY: another
    // program has the file open, which is not a missing permission.
    static int errnoOf(DWORD error);
    // Whether `error` says that another program has the file open.
    static bool inUse(DWORD error);
};

}  // namespace tavolix
