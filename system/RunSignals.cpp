#include "RunSignals.h"

#include <bit>

namespace tavolix {

// Each slot value v (0 to 37) becomes the bit 1 << v. A row of slots holds
// pairwise different values exactly when its bits are all distinct, that is
// when the popcount of their union equals the row's length; KeineZahl (bit 37)
// is "filled" nowhere.
void RunSignals::vergleichDer7Zahlen(const Permanence& permanenz)
{
    std::uint64_t m[9];
    for (int k = 0; k < 9; ++k) {
        m[k] = std::uint64_t{1} << permanenz.slot(k);
    }
    constexpr std::uint64_t Empty = std::uint64_t{1} << KeineZahl;

    const std::uint64_t r4 = m[0] | m[2] | m[3] | m[4];  // r1 to r4
    const std::uint64_t r5 = r4 | m[5];
    const std::uint64_t r6 = r5 | m[6];
    const std::uint64_t r7 = r6 | m[7];
    const std::uint64_t filled5 = m[0] | m[1] | m[2] | m[3] | m[4] | m[5];
    const std::uint64_t filled6 = filled5 | m[6];
    const std::uint64_t filled7 = filled6 | m[7];

    // Signal 5: slots 0 to 5 filled; r1..r5 distinct; slot 6 repeats none of
    // r1..r4 (slot 5 and slot 6 are not compared).
    Satzsignal5 = (filled5 & Empty) == 0 && std::popcount(r5) == 5 && (m[6] & r4) == 0;
    // Signal 6: slots 0 to 6 filled; r1..r6 distinct; slot 7 repeats none of
    // r1..r5 (slot 6 and slot 7 are not compared).
    Satzsignal6 = (filled6 & Empty) == 0 && std::popcount(r6) == 6 && (m[7] & r5) == 0;
    // Signal 7: slots 0 to 7 filled; slots 0, 2 to 8 all different (slot 8
    // may be empty, but then it is different from every number).
    Satzsignal7 = (filled7 & Empty) == 0 && std::popcount(r7 | m[8]) == 8;
}

}  // namespace tavolix
