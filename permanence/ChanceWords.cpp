// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChanceWords.h"

#include <algorithm>
#include <array>
#include <string>

#include "PermanenceTokens.h"
#include "RouletteTable.h"

namespace tavolix {

namespace {

template <std::size_t N>
bool among(const std::string& word, const std::array<const char*, N>& words)
{
    return std::any_of(words.begin(), words.end(), [&word](const char* w) { return word == w; });
}

}  // namespace

ChanceWords::Verdict ChanceWords::of(std::string_view word, Number n)
{
    const std::string w = PermanenceTokens::lower(word);
    bool has = false;
    if (among(w, std::array{"rot", "red", "rouge"})) {
        has = n != 0 && RouletteTable::isRed(n);
    } else if (among(w, std::array{"schwarz", "black", "noir"})) {
        has = n != 0 && !RouletteTable::isRed(n);
    } else if (among(w, std::array{"grün", "gruen", "green", "vert", "zero"})) {
        has = n == 0;
    } else if (among(w, std::array{"gerade", "even", "pair"})) {
        has = n == 0 || n % 2 == 0;
    } else if (among(w, std::array{"ungerade", "odd", "impair"})) {
        has = n == 0 || n % 2 != 0;
    } else if (among(w, std::array{"manque", "low", "tief", "niedrig"})) {
        has = n <= 18;
    } else if (among(w, std::array{"passe", "high", "hoch"})) {
        has = n == 0 || n > 18;
    } else {
        return Verdict::NoChance;
    }
    return has ? Verdict::Agrees : Verdict::Contradicts;
}

}  // namespace tavolix
