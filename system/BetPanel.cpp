#include "BetPanel.h"

#include <bit>
#include <cassert>
#include <cstring>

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
    if (cellCount == 0) {
        return;
    }
    const Number* slot = permanenz.slots();
    const std::uint64_t* bit = permanenz.slotBits();
    assert(slot[0] < KeineZahl && slot[2] < KeineZahl && slot[cellCount] < KeineZahl);
    cells_[0] = slot[0];
    cells_[1] = slot[2];
    std::memcpy(&cells_[2], slot + 3, 3 * sizeof(Number));
    std::uint64_t marks = bit[0] | bit[2] | bit[3] | bit[4] | bit[5];
    if (cellCount >= 6) {
        cells_[5] = slot[6];
        marks |= bit[6];
    }
    if (cellCount == 7) {
        cells_[6] = slot[7];
        marks |= bit[7];
    }
    // A raised signal guarantees that its slots hold different numbers, so
    // every cell written marks one more number.
    marks_ |= marks;
    markCount_ += static_cast<std::uint64_t>(cellCount);
    // Every number standing in a cell is marked.
    assert(std::popcount(marks_) == static_cast<int>(markCount_));
}

}  // namespace tavolix
