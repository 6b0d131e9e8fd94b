#pragma once

#include <array>
#include <cstring>

#include "Permanence.h"
#include "RouletteTable.h"

namespace tavolix {

// The twelve cells of the permanence column (Label2 to Label13): cell i
// (0 = top) shows slot i + 1 as the last run of step 11 found it. The cells
// are written only by that step, so after "Reset" they keep the old series
// until the next coup.
class PermanenceColumn {
public:
    static constexpr int Cells = 12;

    // Step 11 "Permanenzanzeige".
    void permanenzanzeige(const Permanence& permanenz)
    {
        std::memcpy(values_.data(), permanenz.slots() + 1, sizeof(Number) * Cells);
        drawn_ = true;
    }

    // False until the first coup: every cell then shows "--" in the window
    // text colour.
    bool drawn() const { return drawn_; }

    // The value a cell shows; KeineZahl ("--") before the first coup.
    Number value(int cell) const { return drawn_ ? values_[cell] : KeineZahl; }

    TableColour colour(int cell) const
    {
        return drawn_ ? RouletteTable::columnColour(values_[cell]) : TableColour::WindowText;
    }

    bool operator==(const PermanenceColumn&) const = default;

private:
    std::array<Number, Cells> values_{};
    bool drawn_ = false;
};

}  // namespace tavolix
