// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "CsvWriter.h"
#include "core/RulesCore.h"
#include "journal/JournalAction.h"
#include "stats/EveningAccount.h"

namespace tavolix {

// An evening from the journal played again for the simulator. The recorded
// actions go through the session first, undos included; the actions that
// stand after it then go through a game of their own, with a CSV row after
// each number and an "R" row at each "Reset". The rows are what the window
// showed coup by coup, and the
// same as a permanence file of those numbers with an "R" for each "Reset"
// gives, except that a new start balance moves the balance column from its
// coup on, as it did in the window.
class EveningRun {
public:
    // `csv` may be null: then only the figures. `limits`: the evening's,
    // for the limit its figures name.
    EveningRun(std::span<const JournalAction> recorded, std::int32_t startBalance, CsvWriter* csv,
               const EveningLimits& limits = {});

    // The rules as the window left them.
    const RulesCore& rules() const { return rules_; }
    // The figures of the standing coups; the balance they record is the
    // first start balance plus the net result, so a new start balance is no
    // win or loss.
    const SessionStatistics& statistics() const { return account_.statistics(); }
    // The evening's figures, as every view of it shows them.
    EveningFigures figures() const { return account_.figures(rules_.bank().Anfangssaldo()); }
    // Recorded actions that could not be played (a damaged file).
    std::size_t skipped() const { return skipped_; }

    // The rows `tavolix-sim --evening ID --csv` writes for the evening,
    // header first, in `form`.
    static std::string csv(std::span<const JournalAction> recorded, std::int32_t startBalance, CsvForm form);

private:
    RulesCore rules_;
    EveningAccount account_;
    std::size_t skipped_ = 0;
};

}  // namespace tavolix
