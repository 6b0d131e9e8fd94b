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
        // Slot 1 was written a moment ago; read it on its own so that the
        // block copy of the older slots does not wait for that store.
        const Number* slot = permanenz.slots();
        values_[0] = slot[1];
        std::memcpy(values_.data() + 1, slot + 2, sizeof(Number) * (Cells - 1));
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
