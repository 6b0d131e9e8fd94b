#pragma once

#include <cstdint>

namespace tavolix {

// A result of the wheel (0 to 36), or KeineZahl.
using Number = std::int32_t;

// Whole pieces. 64 bits wide wherever amounts add up over many coups.
using Pieces = std::int64_t;

// "No number": an empty slot of the Permanenz, a number not bet in the
// Satztabelle, an empty bet cell.
inline constexpr Number KeineZahl = 37;

inline constexpr Number HighestNumber = 36;
inline constexpr int WheelNumbers = 37;

constexpr bool isWheelNumber(std::int64_t n) { return n >= 0 && n <= HighestNumber; }

}  // namespace tavolix
