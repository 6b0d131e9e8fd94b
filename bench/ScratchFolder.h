// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <QByteArray>
#include <QtGlobal>

namespace tavolix::bench {

// A folder of the benchmark's own under the system's temporary folder,
// "tavolix-NAME-bench-XXXXXX", which takes the settings too: nothing of the
// player's is read or written. Empty, after saying why, when it cannot be
// made; the caller removes it.
inline std::filesystem::path scratchFolder(const std::string& name)
{
    std::string pattern = (std::filesystem::temp_directory_path() / ("tavolix-" + name + "-bench-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return {};
    }
    const std::filesystem::path base = pattern;
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((base / "config").string()));
    return base;
}

}  // namespace tavolix::bench
