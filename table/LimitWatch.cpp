// SPDX-License-Identifier: GPL-3.0-or-later
#include "LimitWatch.h"

namespace tavolix {

// Feeds each coup's result to reached_ once, with followed_ as the number already fed: setLimits()
// starts both over, and follow() first drops coups taken back, then feeds the new ones.
void LimitWatch::setLimits(const EveningLimits& limits, const EveningStatistics& evening)
{
    reached_ = LimitsReached(limits);
    followed_ = 0;
    follow(evening);
}

std::optional<LimitReason> LimitWatch::follow(const EveningStatistics& evening)
{
    const std::size_t coups = evening.coups();
    if (followed_ > coups) {
        followed_ = coups;
        reached_.takeBack(coups);  // the coups that reached them were taken back
    }
    std::optional<LimitReason> first;
    for (; followed_ < coups; ++followed_) {
        // Coups count from 1 here: with followed_ at 3 and five coups, coups 4 and 5 are fed.
        const std::optional<LimitReason> reached = reached_.follow(evening.result(followed_ + 1), followed_ + 1);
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
