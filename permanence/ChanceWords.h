// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "Number.h"

namespace tavolix {

// The words a casino's page writes beside a number, as in "28 schwarz" or
// "17 schwarz ungerade manque": its colour, even or odd, low or high, in
// German, English or French, in any case. Only whole words: the letters
// "R" and "S" stand for other things in a list.
class ChanceWords {
public:
    enum class Chance { None, Red, Black, Green, Even, Odd, Low, High };
    enum class Verdict { NoChance, Agrees, Contradicts };
    // The chance a word in lower case names, or None; a CSV's chance
    // columns read the same words (CsvPermanence).
    static Chance named(const std::string& word);
    // Whether `word` names a chance, and whether `n` has it. Zero is green
    // and none of the even chances: a word of those is passed over there.
    static Verdict of(std::string_view word, Number n);
};

}  // namespace tavolix
