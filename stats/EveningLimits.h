// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "permanence/Number.h"

namespace tavolix {

// Which limit ended an evening.
enum class LimitReason {
    Loss,    // the loss limit
    Target,  // the win target
    Coups,   // the coup limit
};

// The limits a player sets for an evening, each optional; the one definition
// that the window and the simulator share.
//
// An evening's result after a coup is the pieces won minus the pieces staked
// since the evening began: a new start balance does not move it, a "Reset"
// does not clear it. The loss limit L is reached once the result is at or
// below -L, the win target T once it is at or above T, the coup limit N at
// the N-th coup. The evening ends at the first coup after which reached()
// answers.
struct EveningLimits {
    std::optional<std::int64_t> lossLimit;  // L, in pieces; meaningful from 1
    std::optional<std::int64_t> winTarget;  // T, in pieces; meaningful from 1
    std::optional<std::int64_t> coupLimit;  // N, in coups; meaningful from 1

    bool operator==(const EveningLimits&) const = default;

    // The largest limit a player can set: far beyond any evening, and safe
    // to add to (or negate and add to) a result in pieces.
    static constexpr std::int64_t Largest = 1'000'000'000;

    // Whether a player may set this limit: a whole number from 1 to
    // Largest. The dialog takes only such values, and limits read back
    // from a file count only when they are such values.
    static bool playerValue(std::int64_t value) { return value >= 1 && value <= Largest; }

    // These limits without the ones that are no playerValue(); `dropped`
    // tells whether one was left out.
    EveningLimits playerLimitsOnly(bool& dropped) const
    {
        EveningLimits kept;
        dropped = false;
        for (auto member : {&EveningLimits::lossLimit, &EveningLimits::winTarget, &EveningLimits::coupLimit}) {
            if (this->*member && !playerValue(*(this->*member))) {
                dropped = true;
            } else {
                kept.*member = this->*member;
            }
        }
        return kept;
    }

    // The coup limit for evenings of `coups` coups, clamped to what the
    // limit can hold.
    static std::int64_t coupLimitOf(std::uint64_t coups)
    {
        return static_cast<std::int64_t>(std::min<std::uint64_t>(coups, INT64_MAX));
    }

    // Every limit that is set is at least 1.
    bool valid() const
    {
        return (!lossLimit || *lossLimit >= 1) && (!winTarget || *winTarget >= 1) && (!coupLimit || *coupLimit >= 1);
    }

    // The limit reached with this result after this many coups of the
    // evening, or nothing. When several are reached at once, the loss limit
    // wins, then the win target, then the coup limit. Cheap enough to ask
    // after every coup of a simulation. Expects valid().
    std::optional<LimitReason> reached(Pieces result, std::uint64_t coups) const
    {
        if (lossLimit && result <= -*lossLimit) {
            return LimitReason::Loss;
        }
        if (winTarget && result >= *winTarget) {
            return LimitReason::Target;
        }
        if (coupLimit && coups >= static_cast<std::uint64_t>(*coupLimit)) {
            return LimitReason::Coups;
        }
        return std::nullopt;
    }

    // How far the limit `reason` is from this result after this many coups:
    // the pieces (for the coup limit the coups) still to go before it is
    // reached, 0 or less once reached() would answer it; nothing when it is
    // not set. What "Bis zur Verlustgrenze: noch 57 Stücke" shows.
    std::optional<std::int64_t> left(LimitReason reason, Pieces result, std::uint64_t coups) const
    {
        switch (reason) {
        case LimitReason::Loss:
            return lossLimit ? std::optional(result + *lossLimit) : std::nullopt;
        case LimitReason::Target:
            return winTarget ? std::optional(*winTarget - result) : std::nullopt;
        case LimitReason::Coups:
            return coupLimit ? std::optional(*coupLimit - static_cast<std::int64_t>(std::min<std::uint64_t>(coups, INT64_MAX)))
                             : std::nullopt;
        }
        return std::nullopt;
    }
};

}  // namespace tavolix
