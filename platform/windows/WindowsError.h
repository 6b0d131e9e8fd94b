// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

namespace tavolix {

// The errno value that says what a Windows error code says, for the
// program's messages, which know errno values (SystemErrorText).
class WindowsError {
public:
    static int errnoOf(DWORD error);
};

}  // namespace tavolix
