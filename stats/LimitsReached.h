// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "EveningLimits.h"
#include "core/GameSession.h"

namespace tavolix {

// Which of an evening's limits it has reached, and after which coup each
// first: the one rule behind the window's question "Heute hier aufhören?",
// the evening's figures and the simulator's end of an evening. Each limit is
// asked on its own with EveningLimits::reached(), so that a limit reached
// later (the win target after the loss limit) is still noticed.
class LimitsReached {
public:
    struct Reached {
        LimitReason reason = LimitReason::Loss;
        std::uint64_t coup = 0;  // after this coup of the evening, from 1

        bool operator==(const Reached&) const = default;
    };

    explicit LimitsReached(const EveningLimits& limits = {});

    // The limits of an evening played with these limits throughout, from
    // its standing coups.
    static LimitsReached of(const EveningLimits& limits, const GameSession& session);

    // After coup `coups` of the evening, whose result (pieces won - pieces
    // staked since it began) is `result`: notes the limits reached for the
    // first time and returns the foremost of them (loss limit, then win
    // target, then coup limit), the one to tell the player; nothing when no
    // limit was newly reached. Expects the coups in order, from 1, and
    // takeBack() before a coup is played again.
    std::optional<LimitReason> follow(Pieces result, std::uint64_t coups);
    // The coups after the first `coups` were taken back: the limits they
    // reached count no more.
    void takeBack(std::uint64_t coups);

    // The coup after which this limit was first reached, or nothing.
    std::optional<std::uint64_t> at(LimitReason reason) const { return at_[index(reason)]; }
    // The limit the evening reached first (at the same coup the foremost),
    // or nothing: where a simulated evening with these limits ends.
    std::optional<Reached> first() const;
    const EveningLimits& limits() const { return limits_; }

private:
    static std::size_t index(LimitReason reason) { return static_cast<std::size_t>(reason); }
    // The k-th limit on its own, in the order of LimitReason.
    EveningLimits only(std::size_t k) const;

    EveningLimits limits_;
    std::array<std::optional<std::uint64_t>, 3> at_{};
};

}  // namespace tavolix
