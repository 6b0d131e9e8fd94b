#pragma once

#include <cstdint>

#include "permanence/NewestSlots.h"

namespace tavolix {

// The three signals of the 2/3-law game, written by step 9 every coup.
// Satzsignal N is 1 when the N newest numbers (slot 0 and slots 2 to N) are
// present and all different and the next older slot repeats none of the
// newest N - 1 (for Satzsignal7: none of all seven).
struct RunSignals {
    std::int32_t Satzsignal5 = 0;
    std::int32_t Satzsignal6 = 0;
    std::int32_t Satzsignal7 = 0;

    // Step 9 "Vergleich der 7 Zahlen": reads slots 0 to 8.
    void vergleichDer7Zahlen(const NewestSlots& slots);
    void vergleichDer7Zahlen(const Permanence& permanenz) { vergleichDer7Zahlen(NewestSlots::of(permanenz)); }

    // Highest raised signal: 7, 6, 5, or 0 for none.
    int highest() const { return Satzsignal7 ? 7 : Satzsignal6 ? 6 : Satzsignal5 ? 5 : 0; }

    bool operator==(const RunSignals&) const = default;
};

}  // namespace tavolix
