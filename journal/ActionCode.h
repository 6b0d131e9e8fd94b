// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "JournalAction.h"

namespace tavolix {

// How an action is stored in the journal's actions table: 0 to 36 a
// number, as GameSession keeps its history; the other actions after them.
class ActionCode {
public:
    static constexpr std::int64_t Reset = 37;
    static constexpr std::int64_t StartBalance = 38;
    static constexpr std::int64_t Undo = 39;

    // Throws std::invalid_argument for an action that is not recordable().
    static std::int64_t encode(const JournalAction& action);
    // Any code decodes: one that is none of the actions becomes a number
    // outside 0 to 36, which the replay skips.
    static JournalAction decode(std::int64_t code, std::int64_t timeMs, std::string text);
};

}  // namespace tavolix
