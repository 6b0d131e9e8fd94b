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
    // A token as an error shows it: at most MaxShown characters, then "...".
    static std::string shown(std::string_view token);
    // A failure at byte `offset` of `line` (the line's number `lineNumber`).
    static PermanenceFailure at(PermanenceFailure::Fault fault, std::string_view line, std::uint64_t lineNumber,
                                std::size_t offset, std::string_view token);
    // The line and column of byte `offset` of `text`.
    static PermanenceFailure at(PermanenceFailure::Fault fault, std::string_view text, std::size_t offset,
                                std::string_view token);
    static std::string lower(std::string_view text);
    static std::string_view trimmed(std::string_view text);
};

}  // namespace tavolix
