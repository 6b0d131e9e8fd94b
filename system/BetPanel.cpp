#include "BetPanel.h"

#include <bit>
#include <cassert>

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
    const int cellCount = signals.highest();
    if (cellCount == 0) {
        return;
    }
    const Number* slot = permanenz.slots();
    const std::uint64_t* bit = permanenz.slotBits();
    std::uint64_t marks = marks_;
    // A raised signal guarantees that its slots hold different numbers, so
    // every cell written marks one more number.
    std::uint64_t count = markCount_;
    const auto write = [&](int cell, int fromSlot) {
        cells_[cell] = slot[fromSlot];
        marks |= bit[fromSlot];
        ++count;
    };
    if (slot[2] < KeineZahl) {
        write(0, 0);
    }
    if (slot[0] < KeineZahl) {
        write(1, 2);
    }
    for (int cell = 3; cell <= cellCount; ++cell) {
        if (slot[cell] < KeineZahl) {
            write(cell - 1, cell);
        }
    }
    // Every number standing in a cell is marked.
    marks_ = marks;
    markCount_ = count;
    assert(std::popcount(marks_) == static_cast<int>(markCount_));
}

}  // namespace tavolix
