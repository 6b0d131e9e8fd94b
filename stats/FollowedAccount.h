// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <vector>

#include "EveningAccount.h"
#include "EveningFigures.h"
#include "EveningLimits.h"
#include "core/GameSession.h"

namespace tavolix {

// EveningAccount::of() for a session that is played on: follow() after
// every action brings the account up to date with the session's coups at a
// cost bounded by the coups added or taken back, however long the evening,
// so that a view of a running evening needs no pass over all its coups.
//
// Keeps a copy of the account before every Interval-th coup; a coup taken
// back restores the copy at or before it and adds the coups after the copy
// again, the same coups through the same account, so the figures are
// exactly those of EveningAccount::of().
class FollowedAccount {
public:
    static constexpr std::size_t Interval = 128;

    FollowedAccount(Pieces firstStartBalance, const EveningLimits& limits);

    // Brings the account up to date with `session`, the session it
    // followed so far. Expects a call after every action that changes the
    // session's coups (a number played, a number taken back): between two
    // calls the coups grew or shrank, and those that stand did not change.
    void follow(const GameSession& session);

    // As EveningAccount::of(session, limits) for the session followed.
    EveningFigures figures(Pieces startBalanceInForce) const { return account_.figures(startBalanceInForce); }
    // The coups followed.
    std::size_t coups() const { return coups_; }

private:
    std::vector<EveningAccount> copies_;  // the account before coup k * Interval
    EveningAccount account_;
    std::size_t coups_ = 0;
};

}  // namespace tavolix
