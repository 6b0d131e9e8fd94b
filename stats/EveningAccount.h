// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "EveningFigures.h"
#include "LimitsReached.h"
#include "SessionStatistics.h"
#include "core/Game.h"
#include "core/GameSession.h"

namespace tavolix {

// Adds up one evening coup by coup into its EveningFigures: the one place
// where an evening's figures are computed, whichever view shows them.
//
// The drawdown follows the money won and lost: the balance the statistics
// record is the first start balance plus the net result, so that a start
// balance set during the evening is no win or loss. A "Reset" changes
// nothing here: the evening's result runs on through it.
class EveningAccount {
public:
    explicit EveningAccount(Pieces firstStartBalance = 0, const EveningLimits& limits = {});

    // The figures of an evening's standing coups, played with these limits:
    // what the evenings list and tavolix-sim --evening show.
    static EveningFigures of(const GameSession& session, const EveningLimits& limits);

    // The figures from statistics recorded as record() does (the simulator's
    // coup loops keep only those), with the start balance in force at the
    // end and the limit that ended the evening.
    static EveningFigures figuresOf(const SessionStatistics& statistics, Pieces startBalanceInForce,
        const std::optional<LimitsReached::Reached>& limit);

    // One settled coup into statistics whose balance is the first start
    // balance plus the net result; for a view that keeps the figures after
    // every coup, without an account each.
    static void addCoup(SessionStatistics& statistics, const CoupOutcome& coup)
    {
        statistics.record(coup, statistics.startBalance() + statistics.net() + coup.win - coup.stake);
    }

    // One settled coup.
    void record(const CoupOutcome& coup)
    {
        addCoup(statistics_, coup);
        reached_.follow(statistics_.net(), ++coups_);
    }

    // The figures so far, with the start balance now in force.
    EveningFigures figures(Pieces startBalanceInForce) const
    {
        return figuresOf(statistics_, startBalanceInForce, reached_.first());
    }
    const SessionStatistics& statistics() const { return statistics_; }
    const LimitsReached& limitsReached() const { return reached_; }

private:
    SessionStatistics statistics_;
    LimitsReached reached_;
    std::uint64_t coups_ = 0;
};

}  // namespace tavolix
