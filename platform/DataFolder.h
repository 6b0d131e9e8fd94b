// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

namespace tavolix {

// Where a user's programs keep their data, as the system expects it.
class DataFolder {
public:
    // Tavolix's folder: on Linux $XDG_DATA_HOME/tavolix, or
    // $HOME/.local/share/tavolix when XDG_DATA_HOME is unset, empty or not
    // an absolute path; on Windows %LOCALAPPDATA%\Tavolix (the variable
    // first, so that tests can move it, else the system's known folder).
    // Empty when none of them gives one.
    static std::filesystem::path forTavolix();
    // That folder as a help text names it: "$XDG_DATA_HOME/tavolix" on
    // Linux, "%LOCALAPPDATA%\Tavolix" on Windows.
    static const char* described();
};

}  // namespace tavolix
