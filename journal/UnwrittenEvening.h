// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tavolix {

// An evening whose last coups could not be written to the journal when
// the program ended without a window left to ask the player (the desktop
// session ended, the disk failed): it is kept as a permanence file in the
// data folder, where the player finds it, and the next start names it.
//
// A file is written as "Abend-nicht-aufgezeichnet-DATE-TIME.txt", with a
// hidden mark beside it that the next start takes away when it names the
// file, so that each is named once.
class UnwrittenEvening {
public:
    // Writes `permanence` (PermanenceExport's text of the whole evening) to
    // a new file in `folder`, named after `nowMs`. Its path, or nothing when
    // it could not be written either.
    static std::optional<std::filesystem::path> keep(const std::filesystem::path& folder,
                                                     const std::string& permanence, std::int64_t nowMs);
    // The files kept since the last start, oldest first, each named once:
    // their marks are taken away. Empty when there are none.
    static std::vector<std::filesystem::path> announce(const std::filesystem::path& folder);
};

}  // namespace tavolix
