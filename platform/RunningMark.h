// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tavolix {

// A sign that a program of Tavolix runs, which others can see: on Windows
// a named mutex ("TavolixRunning" in the session's namespace) that the
// setup program and the uninstaller look for, so as not to replace or
// remove the files of a running program. The system takes it away when
// the program ends, however it ends. Nothing on Linux, where a running
// program's files can be replaced.
class RunningMark {
public:
    // The mutex's name, as the setup program spells it too.
    static constexpr const wchar_t* Name = L"TavolixRunning";
    // Sets the mark for the rest of the program's life.
    static void set();
};

}  // namespace tavolix
