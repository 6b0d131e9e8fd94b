#pragma once

#include <cstdint>

#include "permanence/Number.h"

namespace tavolix {

// The two stop rules: after a won coup and after a seven-number bet the game
// starts again at five numbers. Both empty slot 5 of the Permanenz; the gap
// holds the larger signals back while it ages through their reach.
//
// The rules act on the Permanenz as the rules keep it (NewestSlots) and as
// the window keeps it (Permanence), the same decision for both.
class StopRules {
public:
    static constexpr std::int32_t Hit = 36;

    // Step 37 "bei Gewinnzurück auf 5": after a win.
    template <typename Slots>
    static void beiGewinnZurueckAuf5(std::int32_t gewinn, Slots& permanenz)
    {
        if (gewinn == Hit) {
            zahl5Auf0Setzen(permanenz);
        }
    }

    // Step 36 "Stop bei 8 Zahlen": when the stake display shows 7.
    template <typename Slots>
    static void stopBei8Zahlen(std::int32_t stakeDisplay, Slots& permanenz)
    {
        if (stakeDisplay == 7) {
            zahl5Auf0Setzen(permanenz);
        }
    }

    // Step 26 "Zahl 5 au 0 setzen".
    template <typename Slots>
    static void zahl5Auf0Setzen(Slots& permanenz)
    {
        permanenz.setSlot(5, KeineZahl);
    }
};

}  // namespace tavolix
