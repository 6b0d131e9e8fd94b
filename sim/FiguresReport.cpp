// SPDX-License-Identifier: GPL-3.0-or-later
#include "FiguresReport.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <vector>

#include "Catalogue.h"
#include "permanence/TextDecoding.h"
#include "platform/Terminal.h"
#include "stats/FairWheel.h"

namespace tavolix {

namespace {

using Chance = SpanFigures::Chance;

// Turns finished SpanFigures into one JSON object or into a table for a reader, taking the
// statistics as given. The JSON side writes doubles in full and looks the same in either language,
// while the text side rounds through fixed() and percent(), which follow the Catalogue's language.
// The key arrays pair by position with the chances and sectors of the figures, and both outputs
// loop over their sizes. A chance or sector added there needs its key here in the same place, or
// its entry stays null.
constexpr std::array<const char*, SpanFigures::Chances.size()> ChanceKeys = {"red",    "black", "even",
                                                                           "odd",    "manque", "passe"};
constexpr std::array<const char*, RouletteWheel::Sectors.size()> SectorKeys = {"voisins", "tiers", "orphelins",
                                                                             "jeu_zero"};

// A figure as JSON gives it: in full, the shortest text that reads back
// as the same double.
std::string number(double value)
{
    // The shortest form of a double takes at most 24 characters, so 32 are enough and the error
    // code needs no check. std::to_chars ignores the locale, which keeps the decimal point JSON
    // requires. It writes no terminating null, hence the string from two pointers.
    std::array<char, 32> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    return {text.data(), end};
}

std::string list(const std::vector<Number>& numbers)
{
    std::string out = "[";
    for (const Number n : numbers) {
        // Anything beyond the opening bracket means a number is already there: 5 and 17 give
        // "[5,17]", no numbers give "[]".
        if (out.size() > 1) {
            out += ',';
        }
        out += std::to_string(n);
    }
    return out + ']';
}

std::string count(const SpanFigures::Count& c)
{
    return "{\"value\":" + std::to_string(c.value) + ",\"expected\":" + number(c.expected) + '}';
}

std::string numbersText(const std::vector<Number>& numbers)
{
    std::string out;
    for (const Number n : numbers) {
        if (!out.empty()) {
            out += ' ';
        }
        out += std::to_string(n);
    }
    return out;
}

// A figure for the reader: two decimals, with the language's separator.
std::string fixed(double value)
{
    return Catalogue::decimal(value, 2);
}

// A chance for the reader: in per cent with two decimals; one that would
// read "0.00 %" as its odds, "1 : 62,100" (three significant digits), and
// one known only to be below `p` as "< 1 : 20,000".
std::string percent(double p, bool below = false)
{
    // Below a double's range a chance is given as the smallest double, an
    // upper bound.
    below = below || FairWheel::belowRange(p);
    // From 0.00005 on, 100 * p is at least 0.005 and no longer reads as 0.00. The test for p > 0
    // sends a plain zero to the per cent form, away from the division below.
    if (!below && !(p > 0 && p < 0.00005)) {
        return fixed(100 * p) + " %";
    }
    const bool german = Catalogue::language() == Catalogue::Language::German;
    std::array<char, 64> text{};
    const double odds = 1 / p;
    if (odds < 1e6) {
        // The step is the place value of the third significant digit. For odds of 62,137 the
        // logarithm's floor is 4, the step 10^2 = 100, and 621.37 steps round to 621, which gives
        // 62,100.
        const double step = std::pow(10.0, std::floor(std::log10(odds)) - 2);
        const auto rounded = static_cast<long long>(std::round(odds / step) * step);
        std::string digits = std::to_string(rounded);
        // Separators go in from the right, so an insertion does not shift the places still to
        // come: "62100" gets one at 2 and becomes "62,100". The index is signed because it has to
        // fall below zero to end the loop, and stopping at 0 keeps a separator from leading the
        // text.
        for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
            digits.insert(static_cast<std::size_t>(at), 1, german ? '.' : ',');
        }
        std::snprintf(text.data(), text.size(), "1 : %s", digits.c_str());
    } else {
        // From a million on, %.3g switches to an exponent: 2,500,000 reads "1 : 2.5e+06", in
        // German "1 : 2,5e+06".
        std::snprintf(text.data(), text.size(), "1 : %.3g", odds);
        if (german) {
            std::replace(text.begin(), text.end(), '.', ',');
        }
    }
    return (below ? "< " : "") + std::string(text.data());
}

}  // namespace

std::string FiguresReport::json(const SpanFigures& f)
{
    std::string out = "{\"span\":";
    // The span is a string for the whole evening and a number otherwise, so a reader of the JSON
    // must accept both types.
    out += f.span == SpanFigures::WholeEvening ? "\"all\"" : std::to_string(f.span);
    out += ",\"coups\":" + std::to_string(f.coups);
    out += ",\"counts\":[";
    // The position in the array is the roulette number itself; "gaps" below follows the same
    // order.
    for (std::size_t n = 0; n < f.counts.size(); ++n) {
        if (n > 0) {
            out += ',';
        }
        out += std::to_string(f.counts[n]);
    }
    out += "],\"gaps\":[";
    for (std::size_t n = 0; n < f.gaps.size(); ++n) {
        if (n > 0) {
            out += ',';
        }
        // A number that did not come within the span has no gap and gives null, which keeps the
        // later ones in their places.
        out += f.gaps[n] ? std::to_string(*f.gaps[n]) : std::string("null");
    }
    out += "],\"distinct\":{\"value\":" + std::to_string(f.distinct.value) +
           ",\"expected\":" + number(f.distinct.expected) + ",\"deviation\":" + number(f.distinct.deviation) +
           ",\"p\":" + number(f.distinct.p) + '}';
    out += ",\"hottest\":{\"numbers\":" + list(f.hottest.numbers) + ",\"count\":" + std::to_string(f.hottest.count) +
           ",\"expected\":" + number(f.hottest.expected) + ",\"p\":" + number(f.hottest.p) +
           ",\"p_below\":" + (f.hottest.pBelow ? "true" : "false") +
           ",\"simulated\":" + std::to_string(f.hottest.simulated) + '}';
    out += ",\"chi_square\":{\"value\":" + number(f.chiSquare.value) + ",\"df\":" +
           std::to_string(f.chiSquare.freedom) + ",\"p\":" + number(f.chiSquare.p) +
           ",\"rough\":" + (f.chiSquare.rough ? "true" : "false") + '}';
    out += ",\"favoriten\":{\"value\":" + std::to_string(f.favourites.numbers.size()) +
           ",\"expected\":" + number(f.favourites.expected) + ",\"numbers\":" + list(f.favourites.numbers) +
           ",\"coups\":" + std::to_string(f.favourites.coups) + '}';
    out += ",\"longest_gap\":{\"numbers\":" + list(f.longestGap.numbers) + ",\"gap\":" +
           std::to_string(f.longestGap.gap) + ",\"not_in_span\":" + (f.longestGap.notInSpan ? "true" : "false") +
           ",\"expected_count\":" + number(f.longestGap.expectedCount) + ",\"p_any\":" + number(f.longestGap.pAny) +
           '}';
    out += ",\"zero\":" + count(f.zero);
    out += ",\"chances\":{";
    for (std::size_t c = 0; c < ChanceKeys.size(); ++c) {
        const SpanFigures::Run& run = f.runs[c];
        // Starting from a std::string matters: adding a character to a bare literal would move a
        // pointer instead of joining text.
        out += std::string(c > 0 ? "," : "") + '"' + ChanceKeys[c] + "\":{\"value\":" +
               std::to_string(f.chances[c].value) + ",\"expected\":" + number(f.chances[c].expected) +
               ",\"longest_run\":" + std::to_string(run.longest) + ",\"expected_run\":" + number(run.expected) +
               ",\"p_run\":" + number(run.p) + '}';
    }
    out += "},\"dozens\":[" + count(f.dozens[0]) + ',' + count(f.dozens[1]) + ',' + count(f.dozens[2]) + ']';
    out += ",\"columns\":[" + count(f.columns[0]) + ',' + count(f.columns[1]) + ',' + count(f.columns[2]) + ']';
    out += ",\"sectors\":{";
    for (std::size_t s = 0; s < SectorKeys.size(); ++s) {
        out += std::string(s > 0 ? "," : "") + '"' + SectorKeys[s] + "\":" + count(f.sectors[s]);
    }
    return out + "}}";
}

void FiguresReport::printText(std::FILE* out, const SpanFigures& f)
{
    // Many of the c_str() pointers handed over here belong to temporaries. They live until the end
    // of the whole say() statement, so they may be read during the call but not kept.
    const auto say = [out](Text id, auto... values) { Catalogue::print(out, id, values...); };
    // A row's name, padded to the column of the names.
    const auto name = [](Text id) {
        std::string text = Catalogue::text(id);
        const std::size_t width = Catalogue::language() == Catalogue::Language::German ? 20 : 18;
        // Characters are counted, not bytes, so a name with an umlaut still lines up. The
        // comparison below keeps the unsigned difference from wrapping when a name is wider than
        // the column.
        const std::size_t characters = TextDecoding::characters(text);
        return text + std::string(width > characters ? width - characters : 0, ' ');
    };
    constexpr std::array<Text, SpanFigures::Chances.size()> ChanceNames = {
        Text::ChanceRed, Text::ChanceBlack, Text::ChanceEven, Text::ChanceOdd, Text::ChanceManque, Text::ChancePasse};
    constexpr std::array<Text, RouletteWheel::Sectors.size()> SectorNames = {
        Text::SectorVoisins, Text::SectorTiers, Text::SectorOrphelins, Text::SectorJeuZero};
    // The two texts take different arguments: the whole evening has no span length to name.
    if (f.span == SpanFigures::WholeEvening) {
        say(Text::FiguresOfEvening, f.coups);
    } else {
        say(Text::FiguresOfLast, f.span, f.coups);
    }
    say(Text::FiguresNoChange);
    say(Text::FigureDistinct, f.distinct.value, fixed(f.distinct.expected).c_str(), fixed(f.distinct.deviation).c_str(),
        percent(f.distinct.p).c_str());
    // This string needs a name because its pointer is used in the next statement. Without a
    // simulation it is empty but still passed, so the argument count stays the same.
    const std::string simulated =
        f.hottest.simulated > 0 ? Catalogue::format(Text::FigureSimulatedSpans, std::to_string(f.hottest.simulated).c_str())
                                : "";
    say(Text::FigureHottest, numbersText(f.hottest.numbers).c_str(), f.hottest.count, fixed(f.hottest.expected).c_str(),
        percent(f.hottest.p, f.hottest.pBelow).c_str(), simulated.c_str());
    say(Text::FigureChiSquare, fixed(f.chiSquare.value).c_str(), f.chiSquare.freedom, percent(f.chiSquare.p).c_str(),
        f.chiSquare.rough ? Catalogue::text(Text::FigureRough) : "");
    say(Text::FigureFavourites, f.favourites.numbers.size(), f.favourites.coups,
        numbersText(f.favourites.numbers).c_str(), fixed(f.favourites.expected).c_str());
    // A number missing from the whole span may have been absent for longer than the span shows, so
    // its gap is given as a lower bound.
    say(Text::FigureLongestGap, numbersText(f.longestGap.numbers).c_str(),
        f.longestGap.notInSpan ? Catalogue::text(Text::FigureAtLeast) : "", f.longestGap.gap,
        fixed(f.longestGap.expectedCount).c_str(), percent(f.longestGap.pAny).c_str());
    say(Text::FigureZero, f.zero.value, fixed(f.zero.expected).c_str());
    for (std::size_t c = 0; c < ChanceKeys.size(); ++c) {
        say(Text::FigureChance, name(ChanceNames[c]).c_str(), f.chances[c].value, fixed(f.chances[c].expected).c_str(),
            f.runs[c].longest, fixed(f.runs[c].expected).c_str(), percent(f.runs[c].p).c_str());
    }
    // Dozen and column share a line and one expected value, since each covers twelve numbers.
    for (std::size_t i = 0; i < 3; ++i) {
        say(Text::FigureDozen, i + 1, f.dozens[i].value, i + 1, f.columns[i].value,
            fixed(f.dozens[i].expected).c_str());
    }
    for (std::size_t s = 0; s < SectorKeys.size(); ++s) {
        say(Text::FigureSector, name(SectorNames[s]).c_str(), f.sectors[s].value, fixed(f.sectors[s].expected).c_str());
    }
    say(Text::FigureTableHeader);
    // The column widths here have to agree with those of FigureTableHeader in both languages.
    for (std::size_t n = 0; n < f.counts.size(); ++n) {
        Terminal::print(out, "%6zu  %5zu  %s\n", n, f.counts[n],
                        f.gaps[n] ? std::to_string(*f.gaps[n]).c_str() : Catalogue::text(Text::FigureNotInSpan));
    }
}

}  // namespace tavolix
