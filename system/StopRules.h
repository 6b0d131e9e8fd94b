#pragma once

#include <cstdint>

#include "permanence/Permanence.h"

namespace tavolix {

// The two stop rules: after a won coup and after a seven-number bet the game
// starts again at five numbers. Both empty slot 5 of the Permanenz; the gap
// holds the larger signals back while it ages through their reach.
class StopRules {
public:
    static constexpr std::int32_t Hit = 36;

    // Step 37 "bei Gewinnzurück auf 5": after a win.
    static void beiGewinnZurueckAuf5(std::int32_t gewinn, Permanence& permanenz)
    {
        if (gewinn == Hit) {
            zahl5Auf0Setzen(permanenz);
        }
    }

    // Step 36 "Stop bei 8 Zahlen": when the stake display shows 7.
    static void stopBei8Zahlen(std::int32_t stakeDisplay, Permanence& permanenz)
    {
        if (stakeDisplay == 7) {
            zahl5Auf0Setzen(permanenz);
        }
    }

    // Step 26 "Zahl 5 au 0 setzen".
    static void zahl5Auf0Setzen(Permanence& permanenz) { permanenz.setSlot(5, KeineZahl); }
};

}  // namespace tavolix
