// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "permanence/NewestSlots.h"

namespace tavolix {

// Step 6 "7 er in Satzanzeige": after the highest raised signal N the
// numbers of slot 0 and slots 2 to N are bet, standing in bet cells 1 to N
// in that order. Signal N is raised only when those slots hold different
// numbers, so N cells bet N numbers.
struct BetSelection {
    static constexpr int MostCells = 7;
    // The slot each bet cell takes its number from.
    static constexpr std::array<int, MostCells> SlotOfCell{0, 2, 3, 4, 5, 6, 7};

    // The bits of the numbers bet with `cells` cells filled (0: none).
    static std::uint64_t numbers(int cells, const NewestSlots& slots)
    {
        return unite(cells, slots, std::make_index_sequence<MostCells>());
    }

private:
    // Constant slot indexes only, so that the slots stay in registers.
    template <std::size_t... Cell>
    static std::uint64_t unite(int cells, const NewestSlots& slots, std::index_sequence<Cell...>)
    {
        return ((static_cast<int>(Cell) < cells ? slots.bits(SlotOfCell[Cell]) : 0) | ...);
    }
};

}  // namespace tavolix
