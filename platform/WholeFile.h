// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace tavolix {

// A file the player chose, written in full or not at all: beside its place
// first, synced to the disk, then put in its place in one step, so that a
// failure leaves an old file as it was.
class WholeFile {
public:
    // Writes `bytes` to `path` (UTF-8). 0, or the errno value of the
    // failure: EBUSY when another program has the file open (on Windows,
    // after trying again for about a second), EISDIR for a folder.
    static int write(const std::string& path, std::string_view bytes);
    // The start of the name of a temporary file beside `target`, for
    // FileReplacement::createTemporary: ".NAME.tmp." in its folder.
    static std::string temporaryPrefix(const std::string& target);
};

}  // namespace tavolix
