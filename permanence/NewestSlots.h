// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <bit>
#include <cstdint>

#include "Permanence.h"

namespace tavolix {

// Slots 0 to 8 of the Permanenz: all the rules ever read of it. Each slot is
// kept as its bit 1 << value (an empty slot, KeineZahl, is bit 37), so that
// comparing numbers is comparing bits and the value is the bit's position.
//
// Nine words at fixed places, shifted by value and indexed only by
// constants: a coup loop keeps them in registers. The 51 slots the window
// shows are the window's own (Permanence); the older slots matter to no rule.
class NewestSlots {
public:
    static constexpr int Count = 9;
    static constexpr std::uint64_t EmptyBit = std::uint64_t{1} << KeineZahl;

    static constexpr std::uint64_t bitOf(Number value) { return std::uint64_t{1} << value; }

    NewestSlots() { clear(); }

    // The newest nine slots of a whole history.
    static NewestSlots of(const Permanence& permanenz)
    {
        NewestSlots slots;
        for (int k = 0; k < Count; ++k) {
            slots.bits_[k] = bitOf(permanenz.slot(k));
        }
        return slots;
    }

    std::uint64_t bits(int k) const { return bits_[k]; }
    Number slot(int k) const { return static_cast<Number>(std::countr_zero(bits_[k])); }
    void setSlot(int k, Number value) { bits_[k] = bitOf(value); }

    // Every slot becomes KeineZahl.
    void clear()
    {
        for (std::uint64_t& bit : bits_) {
            bit = EmptyBit;
        }
    }

    // Slot k := slot k - 1 for k = 8 down to 1; slot 0 keeps its value.
    void permanenzverschiebung()
    {
        bits_[8] = bits_[7];
        bits_[7] = bits_[6];
        bits_[6] = bits_[5];
        bits_[5] = bits_[4];
        bits_[4] = bits_[3];
        bits_[3] = bits_[2];
        bits_[2] = bits_[1];
        bits_[1] = bits_[0];
    }

    bool operator==(const NewestSlots&) const = default;

private:
    std::uint64_t bits_[Count];
};

}  // namespace tavolix
