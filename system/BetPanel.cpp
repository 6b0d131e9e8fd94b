#include "BetPanel.h"

namespace tavolix {

void BetPanel::siebenerInSatzanzeige(const RunSignals& signals, const Permanence& permanenz)
{
    // Cell 1 gets slot 0, cell 2 slot 2, cell k (3 to 7) slot k. Cells 1 and
    // 2 are tested crosswise: cell 1 only when slot 2 holds a number, cell 2
    // only when slot 0 does; cells 3 to 7 when their own slot does.
    const Number s0 = permanenz.slot(0);
    const Number s2 = permanenz.slot(2);
    const auto fillPass = [&](std::int32_t signal, int cellCount) {
        if (signal == 0) {
            return;
        }
        if (s2 < KeineZahl) {
            cells_[0] = s0;
        }
        if (s0 < KeineZahl) {
            cells_[1] = s2;
        }
        for (int cell = 3; cell <= cellCount; ++cell) {
            const Number v = permanenz.slot(cell);
            if (v < KeineZahl) {
                cells_[cell - 1] = v;
            }
        }
    };
    fillPass(signals.Satzsignal7, 7);
    fillPass(signals.Satzsignal6, 6);
    fillPass(signals.Satzsignal5, 5);

    for (const Number v : cells_) {
        if (isWheelNumber(v)) {
            marks_ |= std::uint64_t{1} << v;
        }
    }
}

}  // namespace tavolix
