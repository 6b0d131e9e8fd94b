#include "RunSignals.h"

namespace tavolix {

// With each slot as its bit 1 << v, "differs from every number in a set" is
// one AND with the union of the set's bits. KeineZahl is bit 37: a set of
// filled slots never contains it.
void RunSignals::vergleichDer7Zahlen(const Permanence& permanenz)
{
    const std::uint64_t* m = permanenz.slotBits();
    constexpr std::uint64_t Empty = std::uint64_t{1} << KeineZahl;

    // rK: the K newest numbers of the run (slot 0, then slots 2 to K);
    // repeatsN: bits of the slots among the N newest that repeat a newer one.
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
    const std::uint64_t slot1Empty = m[1] & Empty;

    // Signal 5: slots 0 to 5 filled, r1 to r5 different, slot 6 repeats none
    // of r1 to r4 (slot 5 and slot 6 are not compared).
    Satzsignal5 = (((r5 & Empty) | slot1Empty) | repeats5 | (m[6] & r4)) == 0;
    // Signal 6: slots 0 to 6 filled, r1 to r6 different, slot 7 repeats none
    // of r1 to r5 (slot 6 and slot 7 are not compared).
    Satzsignal6 = (((r6 & Empty) | slot1Empty) | repeats6 | (m[7] & r5)) == 0;
    // Signal 7: slots 0 to 7 filled, slots 0 and 2 to 8 all different (an
    // empty slot 8 differs from every number).
    Satzsignal7 = (((r7 & Empty) | slot1Empty) | repeats7 | (m[8] & r7)) == 0;
}

}  // namespace tavolix
