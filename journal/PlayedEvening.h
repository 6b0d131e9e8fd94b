// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "JournalAction.h"
#include "core/GameSession.h"
#include "stats/EveningFigures.h"
#include "stats/EveningLimits.h"
#include "stats/FollowedAccount.h"

namespace tavolix {

// A running evening played from its recorded actions and kept, so that the
// actions recorded since are played on it rather than all of them again:
// the figures of the evenings list follow a long running evening at a cost
// that does not grow with it. The figures are exactly those of
// replayEvening() and EveningAccount::of() over all its actions.
class PlayedEvening {
public:
    PlayedEvening(std::int32_t startBalance, const EveningLimits& limits);

    // The next recorded action, played as replayEvening() plays it.
    void play(const JournalAction& action);
    // The next recorded actions, in order.
    void play(std::span<const JournalAction> actions)
    {
        for (const JournalAction& action : actions) {
            play(action);
        }
    }

    EveningFigures figures() const;
    // Actions that could not be played (ReplayResult::skipped).
    std::size_t skipped() const { return skipped_; }

private:
    GameSession session_;
    FollowedAccount account_;
    std::size_t skipped_ = 0;
};

}  // namespace tavolix
