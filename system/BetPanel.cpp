#include "BetPanel.h"

#include <bit>
#include <cassert>

#include "BetSelection.h"

namespace tavolix {

void BetPanel::siebenerInSatzanzeige(const RunSignals& signals, const Permanence& permanenz)
{
    // Cell 1 gets slot 0, cell 2 slot 2, cell k (3 to 7) slot k. Cells 1 and
    // 2 are tested crosswise: cell 1 only when slot 2 holds a number, cell 2
    // only when slot 0 does; cells 3 to 7 when their own slot does.
    //
    // The passes for signals 7, 6 and 5 write cells 1 to 7, 1 to 6 and 1 to
    // 5, each cell always from the same slot under the same test; together
    // they write cells 1 to N for the highest raised signal N.
    //
    // Signal N is raised only when slots 0 to N all hold numbers, so every
    // test passes: the cells written are exactly cells 1 to N.
    const int cellCount = signals.highest();
    for (int cell = 0; cell < cellCount; ++cell) {
        const Number number = permanenz.slot(BetSelection::SlotOfCell[static_cast<std::size_t>(cell)]);
        assert(isWheelNumber(number));
        cells_[static_cast<std::size_t>(cell)] = number;
        marks_ |= NewestSlots::bitOf(number);
    }
    markCount_ += static_cast<std::uint64_t>(cellCount);
    // Every number standing in a cell is marked.
    assert(std::popcount(marks_) == static_cast<int>(markCount_));
}

}  // namespace tavolix
