/*
 * Empties the ring with its bits in step, and compares two histories slot by slot, each from its
 * own head.
 */
#include "Permanence.h"

namespace tavolix {

void Permanence::clear()
{
    ring_.fill(KeineZahl);
    bits_.fill(std::uint64_t{1} << KeineZahl);
    head_ = 0;
}

bool Permanence::operator==(const Permanence& other) const
{
    for (int k = 0; k < Slots; ++k) {
        if (slot(k) != other.slot(k)) {
            return false;
        }
    }
    return true;
}

}  // namespace tavolix
