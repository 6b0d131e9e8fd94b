#pragma once

#include <vector>

#include "SessionStatistics.h"
#include "TwoThirdsFigure.h"
#include "core/GameSession.h"

namespace tavolix {

// The figures of the evening so far, from the game's own record of its coups:
// what a statistics view draws.
struct EveningStatistics {
    SessionStatistics figures;
    // How many different numbers came in the last 37 coups, and which did not.
    TwoThirdsFigure lastCoups;
    // The balance at the start of the run, then after every coup.
    std::vector<Pieces> balances;
    // The start balance now in force: the reference line of the balance.
    Pieces startBalance = 0;

    static EveningStatistics of(const GameSession& session);
};

}  // namespace tavolix
