#include "RunSignals.h"

namespace tavolix {

// Each slot value v (0 to 37) becomes the bit 1 << v, so that "differs from
// every number in a set" is one AND with the union of the set's bits.
// KeineZahl is bit 37: a set of filled slots never contains it.
void RunSignals::vergleichDer7Zahlen(const Permanence& permanenz)
{
    const Number* slot = permanenz.slots();
    std::uint64_t m[9];
#pragma GCC unroll 9
    for (int k = 0; k < 9; ++k) {
        m[k] = std::uint64_t{1} << slot[k];
    }
    constexpr std::uint64_t Empty = std::uint64_t{1} << KeineZahl;

    // new[k]: slot k differs from every newer slot of the run (0, 2, ..., k-1).
    const std::uint64_t r1 = m[0];
    const std::uint64_t r2 = r1 | m[2];
    const std::uint64_t r3 = r2 | m[3];
    const std::uint64_t r4 = r3 | m[4];
    const std::uint64_t r5 = r4 | m[5];
    const std::uint64_t r6 = r5 | m[6];
    const std::uint64_t r7 = r6 | m[7];
    const std::uint64_t repeats5 = (m[2] & r1) | (m[3] & r2) | (m[4] & r3) | (m[5] & r4);
    const std::uint64_t repeats6 = repeats5 | (m[6] & r5);
    const std::uint64_t repeats7 = repeats6 | (m[7] & r6);
    const std::uint64_t filled5 = m[0] | m[1] | m[2] | m[3] | m[4] | m[5];
    const std::uint64_t filled6 = filled5 | m[6];
    const std::uint64_t filled7 = filled6 | m[7];

    // Signal 5: slots 0 to 5 filled, r1 to r5 different, slot 6 repeats none
    // of r1 to r4 (slot 5 and slot 6 are not compared).
    Satzsignal5 = ((filled5 & Empty) | repeats5 | (m[6] & r4)) == 0;
    // Signal 6: slots 0 to 6 filled, r1 to r6 different, slot 7 repeats none
    // of r1 to r5 (slot 6 and slot 7 are not compared).
    Satzsignal6 = ((filled6 & Empty) | repeats6 | (m[7] & r5)) == 0;
    // Signal 7: slots 0 to 7 filled, slots 0 and 2 to 8 all different (an
    // empty slot 8 differs from every number).
    Satzsignal7 = ((filled7 & Empty) | repeats7 | (m[8] & r7)) == 0;
}

}  // namespace tavolix
