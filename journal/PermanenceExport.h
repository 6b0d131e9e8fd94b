// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>

#include "EveningJournal.h"
#include "JournalAction.h"

namespace tavolix {

// An evening as a permanence file for the simulator: a German comment line
// naming the evening, its table, its times and the start balance of its
// first coup, then the numbers that stand after the undos, in the order
// they were played, with "R" on a line of its own where the player pressed
// "Reset". Played through the simulator, the file repeats the evening coup
// for coup. New start balances have no place in a permanence and are left
// out.
class PermanenceExport {
public:
    static constexpr std::size_t NumbersPerLine = 20;

    static std::string text(const EveningInfo& info, std::span<const JournalAction> actions);
};

}  // namespace tavolix
