// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "JournalAction.h"
#include "core/GameSession.h"

namespace tavolix {

// An evening played again from its recorded actions.
struct ReplayResult {
    // The session exactly as it was after the last action, with its undo
    // history back to the start of the evening.
    GameSession session;
    // Actions that could not be played and were left out: a number outside
    // 0 to 36, an unknown kind, an undo with nothing to take back, a start
    // balance text the game refuses.
    std::size_t skipped = 0;
    // The actions that stand after the undos (no undo among them), in order.
    std::vector<JournalAction> standing;
};

// What one action did to the session it was played on.
enum class ReplayStep {
    Played,   // a number, a "Reset" or a start balance now stands
    Undone,   // an undo took the last standing action back
    Skipped,  // it could not be played and changed nothing
};

// Plays one recorded action through GameSession's own operations, as
// replayEvening() plays each.
ReplayStep replayAction(GameSession& session, const JournalAction& action);

// Plays the actions through GameSession's own operations, starting with
// startUp(startBalance). Any content is safe: what cannot be played is
// skipped and counted.
ReplayResult replayEvening(std::span<const JournalAction> actions, std::int32_t startBalance);

}  // namespace tavolix
