// SPDX-License-Identifier: GPL-3.0-or-later
#include "LimitWatch.h"

namespace tavolix {

void LimitWatch::setLimits(const EveningLimits& limits, const std::vector<GameSession::Coup>& coups)
{
    reached_ = LimitsReached(limits);
    results_.clear();
    follow(coups);
}

std::optional<LimitReason> LimitWatch::follow(const std::vector<GameSession::Coup>& coups)
{
    if (results_.size() > coups.size()) {
        results_.resize(coups.size());
        reached_.takeBack(coups.size());  // the coups that reached them were taken back
    }
    std::optional<LimitReason> first;
    for (std::size_t i = results_.size(); i < coups.size(); ++i) {
        const Pieces after = result() + coups[i].win - coups[i].stake;
        results_.push_back(after);
        const std::optional<LimitReason> reached = reached_.follow(after, i + 1);
        first = first ? first : reached;
    }
    return first;
}

std::optional<std::size_t> LimitWatch::reachedAt(LimitReason limit) const
{
    const std::optional<std::uint64_t> at = reached_.at(limit);
    return at ? std::optional<std::size_t>(static_cast<std::size_t>(*at)) : std::nullopt;
}

}  // namespace tavolix
