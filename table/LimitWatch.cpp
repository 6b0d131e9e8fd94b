// SPDX-License-Identifier: GPL-3.0-or-later
#include "LimitWatch.h"

namespace tavolix {

namespace {

constexpr std::array<LimitReason, 3> Order = {LimitReason::Loss, LimitReason::Target, LimitReason::Coups};

// The limits one at a time, so that each is reached on its own.
EveningLimits only(const EveningLimits& limits, LimitReason limit)
{
    switch (limit) {
    case LimitReason::Loss:
        return {limits.lossLimit, std::nullopt, std::nullopt};
    case LimitReason::Target:
        return {std::nullopt, limits.winTarget, std::nullopt};
    case LimitReason::Coups:
        return {std::nullopt, std::nullopt, limits.coupLimit};
    }
    return {};
}

}  // namespace

void LimitWatch::setLimits(const EveningLimits& limits, const std::vector<GameSession::Coup>& coups)
{
    limits_ = limits;
    results_.clear();
    reachedAt_ = {};
    follow(coups);
}

std::optional<LimitReason> LimitWatch::follow(const std::vector<GameSession::Coup>& coups)
{
    if (results_.size() > coups.size()) {
        results_.resize(coups.size());
    }
    for (std::optional<std::size_t>& at : reachedAt_) {
        if (at && *at > results_.size()) {
            at.reset();  // the coup that reached it was taken back
        }
    }
    std::optional<LimitReason> first;
    for (std::size_t i = results_.size(); i < coups.size(); ++i) {
        const Pieces after = result() + coups[i].win - coups[i].stake;
        results_.push_back(after);
        for (std::size_t k = 0; k < Order.size(); ++k) {
            if (!reachedAt_[k] && only(limits_, Order[k]).reached(after, i + 1)) {
                reachedAt_[k] = i + 1;
                first = first ? first : Order[k];
            }
        }
    }
    return first;
}

std::optional<std::size_t> LimitWatch::reachedAt(LimitReason limit) const
{
    return reachedAt_[static_cast<std::size_t>(limit)];
}

}  // namespace tavolix
