#include "RunSignals.h"

namespace tavolix {

// With each slot as its bit 1 << v, "differs from every number in a set" is
// one AND with the union of the set's bits, and "all different" is "the sum
// of the bits equals their union", sum ^ union == 0 (two equal bits carry
// into another). No sum of nine bits below 1 << 38 overflows. KeineZahl is
// bit 37: a set of filled slots never contains it.
void RunSignals::vergleichDer7Zahlen(const NewestSlots& slots)
{
    const std::uint64_t m[NewestSlots::Count] = {slots.bits(0), slots.bits(1), slots.bits(2),
                                                 slots.bits(3), slots.bits(4), slots.bits(5),
                                                 slots.bits(6), slots.bits(7), slots.bits(8)};
    constexpr std::uint64_t Empty = NewestSlots::EmptyBit;

    // rK: the K newest numbers of the run (slot 0, then slots 2 to K), as the
    // union and as the sum of their bits.
    const std::uint64_t r4 = m[0] | m[2] | m[3] | m[4];
    const std::uint64_t r5 = r4 | m[5];
    const std::uint64_t r6 = r5 | m[6];
    const std::uint64_t r7 = r6 | m[7];
    const std::uint64_t sum5 = m[0] + m[2] + m[3] + m[4] + m[5];
    const std::uint64_t sum6 = sum5 + m[6];
    const std::uint64_t sum7 = sum6 + m[7];
    const std::uint64_t slot1Empty = m[1] & Empty;

    // Signal 5: slots 0 to 5 filled, r5 all different, slot 6 repeats none
    // of r4 (slot 5 and slot 6 are not compared).
    Satzsignal5 = ((sum5 ^ r5) | (r5 & Empty) | slot1Empty | (m[6] & r4)) == 0;
    // Signal 6: slots 0 to 6 filled, r6 all different, slot 7 repeats none
    // of r5 (slot 6 and slot 7 are not compared).
    Satzsignal6 = ((sum6 ^ r6) | (r6 & Empty) | slot1Empty | (m[7] & r5)) == 0;
    // Signal 7: slots 0 to 7 filled, slots 0 and 2 to 8 all different (an
    // empty slot 8 differs from every number).
    Satzsignal7 = ((sum7 ^ r7) | (r7 & Empty) | slot1Empty | (m[8] & r7)) == 0;
}

}  // namespace tavolix
