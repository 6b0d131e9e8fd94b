// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "EveningJournal.h"
#include "JournalAction.h"
#include "core/GameSession.h"
#include "stats/EveningFigures.h"

namespace tavolix {

// An evening as its permanence sheet shows it: every coup that stands after
// the undos, in playing order, with its stake, win and the balance after
// it, and where the player pressed "Reset" or set a new start balance;
// then the evening's figures, as the evenings list gives them.
class EveningSheet {
public:
    struct Coup {
        GameSession::Coup played;
        bool resetBefore = false;  // "Reset" was pressed since the coup before
        // A start balance set since the coup before (the last one, if several).
        std::optional<std::int32_t> startBalanceBefore;
    };

    EveningInfo info;
    // Being recorded by a running program as the sheet was made (the
    // list's "läuft"), rather than left unfinished; of() cannot tell.
    bool running = false;
    std::int32_t startBalance = 0;  // the one the first coup was played with
    std::vector<Coup> coups;
    EveningFigures figures;
    // Set after the last coup: nothing follows on the sheet to carry it.
    bool resetAtEnd = false;
    std::optional<std::int32_t> startBalanceAtEnd;

    static EveningSheet of(const EveningInfo& info, std::span<const JournalAction> actions);

    // The result a fair wheel gives on average for these stakes: every
    // piece staked on a number returns 36/37 of itself, so the mean result
    // is -(pieces staked)/37.
    double fairResult() const;
};

}  // namespace tavolix
