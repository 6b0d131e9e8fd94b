#pragma once

#include <array>
#include <cstdint>

#include "Number.h"

namespace tavolix {

// The history of entered numbers: 51 slots. Slot 0 takes the number entered
// in the current coup; after the shift slot k (1 to 50) holds the k-th newest
// result. An empty slot holds KeineZahl.
//
// The slots live in a ring so that the shift is a single index step instead
// of fifty copies. The ring is stored twice in a row, so that the 51 slots
// from any start are contiguous in memory and are read without wrapping.
// Slots hold 0 to 36 or KeineZahl: the entry accepts nothing else. Beside
// each value the ring keeps its bit (1 << value), with which the 2/3-law
// game compares whole sets of numbers at once.
class Permanence {
public:
    static constexpr int Slots = 51;

    Permanence() { clear(); }

    Number slot(int k) const { return ring_[head_ + static_cast<unsigned>(k)]; }
    void setSlot(int k, Number value) { write((head_ + static_cast<unsigned>(k)) & Mask, value); }

    // The 51 slots in order, slot 0 first.
    const Number* slots() const { return &ring_[head_]; }
    // The bit 1 << value of each slot, in the same order.
    const std::uint64_t* slotBits() const { return &bits_[head_]; }

    // Every slot becomes KeineZahl (start-up and "Reset").
    void clear();

    // Step 8 "Permanenzverschiebung": slot k := slot k - 1 for k = 50 down to
    // 1; the old slot 50 is lost, slot 0 keeps its value.
    void permanenzverschiebung()
    {
        const unsigned newest = head_;
        head_ = (head_ - 1U) & Mask;
        copy(newest, head_);
    }

    // Equal when all 51 slots are equal, wherever the ring starts.
    bool operator==(const Permanence& other) const;

private:
    static constexpr unsigned RingSize = 64;  // a power of two above Slots
    static constexpr unsigned Mask = RingSize - 1;

    void write(unsigned index, Number value)
    {
        const std::uint64_t bit = std::uint64_t{1} << (static_cast<unsigned>(value) & 63U);
        ring_[index] = value;
        ring_[index + RingSize] = value;
        bits_[index] = bit;
        bits_[index + RingSize] = bit;
    }

    void copy(unsigned from, unsigned to)
    {
        ring_[to] = ring_[to + RingSize] = ring_[from];
        bits_[to] = bits_[to + RingSize] = bits_[from];
    }

    std::array<Number, 2 * RingSize> ring_{};
    std::array<std::uint64_t, 2 * RingSize> bits_{};
    unsigned head_ = 0;
};

}  // namespace tavolix
