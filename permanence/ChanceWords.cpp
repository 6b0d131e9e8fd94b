// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChanceWords.h"

#include <algorithm>
#include <array>
#include <string>

#include "PermanenceTokens.h"
#include "RouletteTable.h"

namespace tavolix {

namespace {

// Turns a chance's name in one of three languages into a value and compares it with a number. `of`
// lowers the word, `named` looks it up by exact comparison, and the resulting chance picks the
// arithmetic test.
template <std::size_t N>
bool among(const std::string& word, const std::array<const char*, N>& words)
{
    return std::any_of(words.begin(), words.end(), [&word](const char* w) { return word == w; });
}

}  // namespace

ChanceWords::Chance ChanceWords::named(const std::string& word)
{
    if (among(word, std::array{"rot", "red", "rouge"})) {
        return Chance::Red;
    }
    if (among(word, std::array{"schwarz", "black", "noir"})) {
        return Chance::Black;
    }
    if (among(word, std::array{"grün", "gruen", "green", "vert", "zero"})) {
        return Chance::Green;
    }
    if (among(word, std::array{"gerade", "even", "pair"})) {
        return Chance::Even;
    }
    if (among(word, std::array{"ungerade", "odd", "impair"})) {
        return Chance::Odd;
    }
    if (among(word, std::array{"manque", "low", "tief", "niedrig"})) {
        return Chance::Low;
    }
    if (among(word, std::array{"passe", "high", "hoch"})) {
        return Chance::High;
    }
    return Chance::None;
}

ChanceWords::Verdict ChanceWords::of(std::string_view word, Number n)
{
    bool has = false;
    // "28 schwarz" becomes Black; 28 is not red, so the verdict is Agrees, while "28 rouge" gives
    // Contradicts.
    switch (named(PermanenceTokens::lower(word))) {
    case Chance::Red:
        // Zero is ruled out before the table is asked, so either colour word beside 0 contradicts
        // it.
        has = n != 0 && RouletteTable::isRed(n);
        break;
    case Chance::Black:
        has = n != 0 && !RouletteTable::isRed(n);
        break;
    case Chance::Green:
        has = n == 0;
        break;
    case Chance::Even:
        // Zero passes for even and odd alike, so "pair" beside 0 is no contradiction.
        has = n == 0 || n % 2 == 0;
        break;
    case Chance::Odd:
        has = n == 0 || n % 2 != 0;
        break;
    case Chance::Low:
        // Zero needs no case of its own, as 0 <= 18 already holds.
        has = n <= 18;
        break;
    case Chance::High:
        has = n == 0 || n > 18;
        break;
    case Chance::None:
        return Verdict::NoChance;
    }
    return has ? Verdict::Agrees : Verdict::Contradicts;
}

}  // namespace tavolix
