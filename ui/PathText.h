// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

#include <QString>

namespace tavolix {

// File paths between the engine (std::filesystem) and the windows (QString),
// in the system's own encoding of file names: UTF-16 on Windows, the local
// 8-bit encoding on Linux.
class PathText {
public:
    // `path` for Qt's file classes.
    static QString of(const std::filesystem::path& path);
    // `path` as the player reads it in a message: with the system's own
    // separators ("C:\Users\..." on Windows).
    static QString shown(const std::filesystem::path& path);
};

}  // namespace tavolix
