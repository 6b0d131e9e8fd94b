/*
 * Gives a number the colour and text it has on the table. Both colour methods settle zero
 * themselves and leave the choice between red and black to isRed, which looks it up in a constant
 * bit set.
 */
#include "RouletteTable.h"

namespace tavolix {

namespace {
// Bit n set for each red number n.
constexpr unsigned long long RedNumbers =
    (1ULL << 1) | (1ULL << 3) | (1ULL << 5) | (1ULL << 7) | (1ULL << 9) | (1ULL << 12) |
    (1ULL << 14) | (1ULL << 16) | (1ULL << 18) | (1ULL << 19) | (1ULL << 21) | (1ULL << 23) |
    (1ULL << 25) | (1ULL << 27) | (1ULL << 30) | (1ULL << 32) | (1ULL << 34) | (1ULL << 36);
}  // namespace

bool RouletteTable::isRed(Number n)
{
    // The range test must come first, since a shift by a negative count or by 64 and more is
    // undefined.
    return isWheelNumber(n) && ((RedNumbers >> n) & 1U) != 0;
}

TableColour RouletteTable::columnColour(Number v)
{
    if (v == 0) {
        return TableColour::Lime;
    }
    return isRed(v) ? TableColour::Red : TableColour::Black;
}

TableColour RouletteTable::boardColour(Number n)
{
    if (n == 0) {
        return TableColour::Green;
    }
    return isRed(n) ? TableColour::Red : TableColour::Black;
}

std::string RouletteTable::cellText(Number v)
{
    return v >= KeineZahl ? std::string("--") : std::to_string(v);
}

}  // namespace tavolix
