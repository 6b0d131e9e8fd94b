// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "PermanenceText.h"

namespace tavolix {

// A permanence as a table with a header line: the column of the numbers
// named by the header ("Number", "Winning Number", "Zahl", "Nummer", in any
// case; "Coup" only when none of those is there), or the one column that
// holds numbers; fields separated by ",", ";" or tab, quoted or not. "R" or
// "Reset" in the number column is the player's "Reset", as in lists (the
// simulator's rows have it). Colour, even/odd, manque/passe and dozen
// columns are checked against their numbers; a date column ("Datum",
// "Date", "Spieltag") dates each session by its first row; other columns
// are passed over.
class CsvPermanence {
public:
    struct Line {
        std::string_view text;
        std::uint64_t number;
    };
    // A line after which the table ends: what follows it in the file.
    using EndsTable = std::function<bool(std::string_view line)>;
    // The header is lines[header]; the separator is the one it uses. The
    // table runs to the end, or, with `endsTable`, up to the first line that
    // is no row of it and that endsTable takes (its index in `end`).
    static std::optional<PermanenceFailure> read(const std::vector<Line>& lines, std::size_t header,
                                                 std::vector<PermanenceSession>& sessions,
                                                 const EndsTable& endsTable = {}, std::size_t* end = nullptr);
    // Whether a header line names the column of the numbers.
    static bool namesNumberColumn(std::string_view header);
    // The field separator of a header line, or 0 when it has none.
    static char separatorOf(std::string_view header);
};

}  // namespace tavolix
