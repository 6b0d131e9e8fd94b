// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImportedNumbers.h"

#include "ActionCode.h"

namespace tavolix {

ImportedNumbers ImportedNumbers::of(std::span<const JournalAction> actions)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;  // FNV-1a, 64 bits
    for (const JournalAction& action : actions) {
        hash ^= static_cast<std::uint64_t>(ActionCode::encode(action));
        hash *= 0x100000001b3ULL;
    }
    // Stored as SQLite's signed integer: the same 64 bits.
    return {static_cast<std::int64_t>(actions.size()), static_cast<std::int64_t>(hash)};
}

}  // namespace tavolix
