// SPDX-License-Identifier: GPL-3.0-or-later
#include "FollowedAccount.h"

namespace tavolix {

FollowedAccount::FollowedAccount(Pieces firstStartBalance, const EveningLimits& limits)
    : account_(firstStartBalance, limits)
{
}

void FollowedAccount::follow(const GameSession& session)
{
    const std::vector<GameSession::Coup>& coups = session.coups();
    if (coups.size() < coups_) {
        // Back to the copy at or before the first coup taken back; the coups
        // after it are added again below.
        const std::size_t k = coups.size() / Interval;
        account_ = copies_[k];
        copies_.resize(k);
        coups_ = k * Interval;
    }
    for (; coups_ < coups.size(); ++coups_) {
        if (coups_ % Interval == 0) {
            copies_.push_back(account_);
        }
        const GameSession::Coup& coup = coups[coups_];
        account_.record({coup.number, coup.stake, coup.win});
    }
}

}  // namespace tavolix
