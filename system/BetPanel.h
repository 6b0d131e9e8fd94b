#pragma once

#include <array>
#include <cstdint>

#include "RunSignals.h"

namespace tavolix {

// The numbers to bet on the coming coup: the seven bet cells (Label17 to
// Label23, hidden under the board) and the 37 board marks (Label40 to
// Label76). A cell holds a number or KeineZahl ("--"); mark n is on when n
// stands in a cell.
class BetPanel {
public:
    static constexpr int Cells = 7;

    // Step 13 "Labels ausblenden": every cell "--", every mark off.
    void labelsAusblenden()
    {
        cells_ = EmptyCells;
        clearMarks();
    }

    // Start-up and "Reset" turn the marks off and leave the cells.
    void clearMarks()
    {
        marks_ = 0;
        markCount_ = 0;
    }

    // Step 6 "7 er in Satzanzeige": fills five, six or seven cells from the
    // history after the highest raised signal, then marks every number that
    // stands in a cell.
    void siebenerInSatzanzeige(const RunSignals& signals, const Permanence& permanenz);

    Number cell(int i) const { return cells_[i]; }
    bool marked(Number n) const { return isWheelNumber(n) && ((marks_ >> n) & 1U) != 0; }
    // Bit n set for each marked number n.
    std::uint64_t marks() const { return marks_; }
    int markCount() const { return static_cast<int>(markCount_); }

    bool operator==(const BetPanel&) const = default;

private:
    static constexpr std::array<Number, Cells> EmptyCells{KeineZahl, KeineZahl, KeineZahl, KeineZahl,
                                                          KeineZahl, KeineZahl, KeineZahl};
    std::array<Number, Cells> cells_ = EmptyCells;
    std::uint64_t marks_ = 0;
    std::uint64_t markCount_ = 0;
};

}  // namespace tavolix
