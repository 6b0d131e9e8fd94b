// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>

#include "stats/EveningLimits.h"
#include "stats/EveningStatistics.h"
#include "stats/LimitsReached.h"

namespace tavolix {

// Which of the evening's limits the coups that stand have reached, and at
// which coup, each limit on its own (the player may go on after the loss
// limit and then reach the coup limit, and is asked again). The rule is
// LimitsReached, the one the evening's figures and the simulator use too.
// The evening's result after each coup is read from the evening's figures,
// which keep it already; this only remembers how many coups it has seen, so
// that it can follow the coups as they are played and taken back.
//
// follow() expects figures that saw every change of the coups (a call after
// each action, once the figures have followed it): the coups it has seen
// before stay as they were, or are taken back from the end.
class LimitWatch {
public:
    // New limits: what the coups of `evening` have reached under them,
    // without anything to tell.
    void setLimits(const EveningLimits& limits, const EveningStatistics& evening);
    // Drops what the coups taken back had reached and checks the new coups;
    // returns the limit one of them reached that was not reached before
    // (the loss limit first, then the win target, then the coup limit).
    std::optional<LimitReason> follow(const EveningStatistics& evening);

    const EveningLimits& limits() const { return reached_.limits(); }
    // The coup (counted from 1) at which the limit was reached, if it was.
    std::optional<std::size_t> reachedAt(LimitReason limit) const;

private:
    LimitsReached reached_;
    std::size_t followed_ = 0;  // the coups checked so far
};

}  // namespace tavolix
