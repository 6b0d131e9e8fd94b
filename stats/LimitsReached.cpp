// SPDX-License-Identifier: GPL-3.0-or-later
#include "LimitsReached.h"

namespace tavolix {

LimitsReached::LimitsReached(const EveningLimits& limits) : limits_(limits) {}

// Expects k to match an enumerator of LimitReason. The limits not copied keep their defaults, so
// reached() is asked about one limit and another cannot hide it.
EveningLimits LimitsReached::only(std::size_t k) const
{
    EveningLimits one;
    switch (static_cast<LimitReason>(k)) {
    case LimitReason::Loss:
        one.lossLimit = limits_.lossLimit;
        break;
    case LimitReason::Target:
        one.winTarget = limits_.winTarget;
        break;
    case LimitReason::Coups:
        one.coupLimit = limits_.coupLimit;
        break;
    }
    return one;
}

LimitsReached LimitsReached::of(const EveningLimits& limits, const GameSession& session)
{
    LimitsReached reached(limits);
    Pieces result = 0;
    std::uint64_t coups = 0;
    for (const GameSession::Coup& coup : session.coups()) {
        // The running net is taken after the coup: stakes of 2 and 2 with wins of 0 and 36 call
        // follow(-2, 1), then follow(32, 2).
        result += coup.win - coup.stake;
        reached.follow(result, ++coups);
    }
    return reached;
}

std::optional<LimitReason> LimitsReached::follow(Pieces result, std::uint64_t coups)
{
    std::optional<LimitReason> foremost;
    for (std::size_t k = 0; k < at_.size(); ++k) {
        // A limit already noted is not asked again, so its first coup stands even if the result
        // recovers and crosses it once more.
        if (!at_[k]) {
            if (const std::optional<LimitReason> reason = only(k).reached(result, coups)) {
                at_[k] = coups;
                foremost = foremost ? foremost : reason;
            }
        }
    }
    return foremost;
}

void LimitsReached::takeBack(std::uint64_t coups)
{
    for (std::optional<std::uint64_t>& at : at_) {
        // Strictly later coups only: with coups = 5, a limit reached after coup 5 stays, and one
        // reached after coup 6 is cleared so that follow() can note it anew.
        if (at && *at > coups) {
            at.reset();
        }
    }
}

std::optional<LimitsReached::Reached> LimitsReached::first() const
{
    std::optional<Reached> first;
    for (std::size_t k = 0; k < at_.size(); ++k) {
        // In the order of LimitReason: at the same coup the foremost stays.
        if (at_[k] && (!first || *at_[k] < first->coup)) {
            first = Reached{static_cast<LimitReason>(k), *at_[k]};
        }
    }
    return first;
}

}  // namespace tavolix
