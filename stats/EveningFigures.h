// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

#include "EveningLimits.h"
#include "permanence/Number.h"

namespace tavolix {

// The figures of one evening as every view of it shows them: the evenings
// list, tavolix-sim --evening and --evenings, the statistics window and the
// simulation's rows per evening. EveningAccount computes them; no view adds
// them up on its own.
struct EveningFigures {
    std::uint64_t coups = 0;
    std::uint64_t bets = 0;
    std::uint64_t hits = 0;
    Pieces piecesStaked = 0;
    Pieces piecesWon = 0;
    Pieces net = 0;
    Pieces finalBalance = 0;  // finalBalanceOf(the start balance in force at the end, net)
    // The deepest fall of the net result below its best, in pieces; a new
    // start balance moves neither.
    Pieces maxDrawdown = 0;
    // The first limit the evening reached and the coup after which it did
    // (loss limit before win target before coup limit at the same coup);
    // nothing when it reached none.
    std::optional<LimitReason> limit;
    std::uint64_t limitCoup = 0;

    bool operator==(const EveningFigures&) const = default;

    // The balance an evening ends with: the start balance in force at its
    // end plus its net result, which is what the next coup would start
    // from. A start balance set during the evening moves it, but is no win
    // or loss. Every view of an evening uses this one definition.
    static Pieces finalBalanceOf(Pieces startBalanceInForce, Pieces net) { return startBalanceInForce + net; }
};

}  // namespace tavolix
