#pragma once

#include <array>
#include <cstring>

#include "Number.h"

namespace tavolix {

// The history of entered numbers as the window shows it: 51 slots. Slot 0
// takes the number entered in the current coup; after the shift slot k (1 to
// 50) holds the k-th newest result. An empty slot holds KeineZahl. Slots
// hold 0 to 36 or KeineZahl: the entry accepts nothing else.
class Permanence {
public:
    static constexpr int Slots = 51;

    Permanence() { clear(); }

    Number slot(int k) const { return slots_[static_cast<unsigned>(k)]; }
    void setSlot(int k, Number value) { slots_[static_cast<unsigned>(k)] = value; }

    // The 51 slots in order, slot 0 first.
    const Number* slots() const { return slots_.data(); }

    // Every slot becomes KeineZahl (start-up and "Reset").
    void clear() { slots_.fill(KeineZahl); }

    // Step 8 "Permanenzverschiebung": slot k := slot k - 1 for k = 50 down to
    // 1; the old slot 50 is lost, slot 0 keeps its value.
    void permanenzverschiebung() { std::memmove(&slots_[1], &slots_[0], sizeof(Number) * (Slots - 1)); }

    bool operator==(const Permanence&) const = default;

private:
    std::array<Number, Slots> slots_{};
};

}  // namespace tavolix
