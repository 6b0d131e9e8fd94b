// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>

#include "JournalAction.h"

namespace tavolix {

// What the numbers of an imported evening are known by, so that the same
// numbers imported a second time are found without reading every
// evening's actions: how many actions (numbers and resets) and a 64-bit
// FNV-1a digest of their codes in order. The times are not part of it: a
// file imported again gets the time of its import.
struct ImportedNumbers {
    std::int64_t count = 0;
    std::int64_t digest = 0;

    // Throws std::invalid_argument for an action that is not recordable.
    static ImportedNumbers of(std::span<const JournalAction> actions);

    bool operator==(const ImportedNumbers&) const = default;
};

}  // namespace tavolix
