// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "PermanenceText.h"

namespace tavolix {

// The small pieces of reading a permanence: what a token is, where it
// stands, and how an error shows it.
class PermanenceTokens {
public:
    // The number a token stands for; ResetMark for "R" or "Reset" where
    // `resets` allows them; otherwise why it is none.
    static std::optional<PermanenceFailure::Fault> number(std::string_view token, Number& value, bool resets);
    // Most tokens: a number of the wheel in one or two digits, without a
    // leading zero. Inline, as it runs for every number of a file.
    static bool plainNumber(std::string_view token, Number& value)
    {
        const auto d0 = static_cast<unsigned>(token[0] - '0');
        if (token.size() == 1) {
            if (d0 > 9) {
                return false;
            }
            value = static_cast<Number>(d0);
            return true;
        }
        const auto d1 = static_cast<unsigned>(token[1] - '0');
        if (token.size() != 2 || d0 < 1 || d0 > 9 || d1 > 9 || d0 * 10 + d1 > HighestNumber) {
            return false;
        }
        value = static_cast<Number>(d0 * 10 + d1);
        return true;
    }
    // A number as it may be written, whether or not one of the wheel: "5",
    // "-1", "3.5", "3,5", "1e2".
    static bool numberNotation(std::string_view token);
    // A token as an error shows it: at most MaxShown characters, then "...".
    static std::string shown(std::string_view token);
    // A failure at byte `offset` of `line` (the line's number `lineNumber`).
    static PermanenceFailure at(PermanenceFailure::Fault fault, std::string_view line, std::uint64_t lineNumber,
                                std::size_t offset, std::string_view token);
    // The line and column of byte `offset` of `text`.
    static PermanenceFailure at(PermanenceFailure::Fault fault, std::string_view text, std::size_t offset,
                                std::string_view token);
    // The first date in `text` ("19.04.2024", "19.4.24" or "2024-04-19"),
    // as written there; empty when it holds none.
    static std::string_view date(std::string_view text);
    static std::string lower(std::string_view text);
    static std::string_view trimmed(std::string_view text);
};

}  // namespace tavolix
