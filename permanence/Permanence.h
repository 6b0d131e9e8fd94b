#pragma once

#include <array>

#include "Number.h"

namespace tavolix {

// The history of entered numbers: 51 slots. Slot 0 takes the number entered
// in the current coup; after the shift slot k (1 to 50) holds the k-th newest
// result. An empty slot holds KeineZahl.
//
// The slots live in a ring so that the shift is a single index step instead
// of fifty copies. The ring is stored twice in a row, so that the 51 slots
// from any start are contiguous in memory and are read without wrapping.
// Slots hold 0 to 36 or KeineZahl: the entry accepts nothing else, and the
// run signals rely on it.
class Permanence {
public:
    static constexpr int Slots = 51;

    Permanence() { clear(); }

    Number slot(int k) const { return ring_[head_ + static_cast<unsigned>(k)]; }
    void setSlot(int k, Number value) { write((head_ + static_cast<unsigned>(k)) & Mask, value); }

    // The 51 slots in order, slot 0 first.
    const Number* slots() const { return &ring_[head_]; }

    // Every slot becomes KeineZahl (start-up and "Reset").
    void clear();

    // Step 8 "Permanenzverschiebung": slot k := slot k - 1 for k = 50 down to
    // 1; the old slot 50 is lost, slot 0 keeps its value.
    void permanenzverschiebung()
    {
        const Number newest = slot(0);
        head_ = (head_ - 1U) & Mask;
        write(head_, newest);
    }

    // Equal when all 51 slots are equal, wherever the ring starts.
    bool operator==(const Permanence& other) const;

private:
    static constexpr unsigned RingSize = 64;  // a power of two above Slots
    static constexpr unsigned Mask = RingSize - 1;

    void write(unsigned index, Number value)
    {
        ring_[index] = value;
        ring_[index + RingSize] = value;
    }

    std::array<Number, 2 * RingSize> ring_{};
    unsigned head_ = 0;
};

}  // namespace tavolix
