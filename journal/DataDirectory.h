// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

namespace tavolix {

// Where the program keeps its data: $XDG_DATA_HOME/tavolix, or
// $HOME/.local/share/tavolix when XDG_DATA_HOME is unset, empty or not an
// absolute path; %LOCALAPPDATA%\Tavolix on Windows (DataFolder).
class DataDirectory {
public:
    // The folder; empty when neither variable gives one.
    static std::filesystem::path defaultFolder();

    // Creates the folder (and its parents) when missing and gives it mode
    // 0700 whatever the umask: the evenings are nobody else's business.
    // Throws JournalError with the reason when that fails.
    static void prepare(const std::filesystem::path& folder);
};

}  // namespace tavolix
