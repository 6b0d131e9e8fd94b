// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <span>

#include "Number.h"

namespace tavolix {

// The single-zero wheel: its numbers in the order they stand round it, and
// the sectors the French game names on it.
class RouletteWheel {
public:
    enum class Sector {
        Voisins,    // "Voisins du zéro": the 17 numbers from 22 to 25 round the zero
        Tiers,      // "Tiers du cylindre": the 12 from 27 to 33 opposite
        Orphelins,  // the 8 left between them
        JeuZero,    // "Jeu zéro": the 7 from 12 to 15 next to the zero
    };
    static constexpr std::array<Sector, 4> Sectors = {Sector::Voisins, Sector::Tiers, Sector::Orphelins,
                                                      Sector::JeuZero};

    // Clockwise from the zero.
    static std::span<const Number, WheelNumbers> order();
    // The numbers of `sector`, in wheel order.
    static std::span<const Number> numbers(Sector sector);
    static bool contains(Sector sector, Number n);
};

}  // namespace tavolix
