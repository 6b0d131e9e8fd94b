// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "Number.h"

namespace tavolix {

// The words a casino's page writes beside a number, as in "28 schwarz" or
// "17 schwarz ungerade manque": its colour, even or odd, low or high, in
// German, English or French, in any case. Only whole words: the letters
// "R" and "S" stand for other things in a list.
class ChanceWords {
public:
    enum class Verdict { NoChance, Agrees, Contradicts };
    // Whether `word` names a chance, and whether `n` has it. Zero is green
    // and none of the even chances: a word of those is passed over there.
    static Verdict of(std::string_view word, Number n);
};

}  // namespace tavolix
