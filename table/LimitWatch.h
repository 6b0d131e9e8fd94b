// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "core/GameSession.h"
#include "stats/EveningLimits.h"
#include "stats/LimitsReached.h"

namespace tavolix {

// Which of the evening's limits the coups that stand have reached, and at
// which coup, each limit on its own (the player may go on after the loss
// limit and then reach the coup limit, and is asked again). The rule is
// LimitsReached, the one the evening's figures and the simulator use too;
// this keeps the evening's result after each coup beside it, so that it can
// follow the coups as they are played and taken back.
//
// follow() expects to see every change of the coups (a call after each
// action): the coups it has seen before stay as they were, or are taken
// back from the end.
class LimitWatch {
public:
    // New limits: what the coups that stand have reached under them, without
    // anything to tell.
    void setLimits(const EveningLimits& limits, const std::vector<GameSession::Coup>& coups);
    // Drops what the coups taken back had reached and checks the new coups;
    // returns the limit one of them reached that was not reached before
    // (the loss limit first, then the win target, then the coup limit).
    std::optional<LimitReason> follow(const std::vector<GameSession::Coup>& coups);

    const EveningLimits& limits() const { return reached_.limits(); }
    // The coup (counted from 1) at which the limit was reached, if it was.
    std::optional<std::size_t> reachedAt(LimitReason limit) const;
    // The evening's result after the coups followed: pieces won less pieces
    // staked.
    Pieces result() const { return results_.empty() ? 0 : results_.back(); }

private:
    LimitsReached reached_;
    std::vector<Pieces> results_;  // the result after each coup followed
};

}  // namespace tavolix
