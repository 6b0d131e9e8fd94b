#pragma once

#include <string>

#include "Number.h"

namespace tavolix {

// How a number looks on the table: its colour and its text in a cell.
enum class TableColour : unsigned char {
    WindowText,  // a cell not yet written
    Red,
    Black,
    Lime,   // zero in the permanence column
    Green,  // zero on the board
};

class RouletteTable {
public:
    static bool isRed(Number n);

    // Colour of a permanence cell showing value v: red numbers red, zero
    // lime, everything else (black numbers, "--") black.
    static TableColour columnColour(Number v);

    // Colour of a number on the board: zero is the darker green there.
    static TableColour boardColour(Number n);

    // Text of a cell: the decimal value, or "--" for KeineZahl and above.
    static std::string cellText(Number v);
};

}  // namespace tavolix
