// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace tavolix {

// How the CSV rows of tavolix-sim and of the evenings window are written.
// Plain: for programs, "," between fields and "\n" after each row, as they
// have always been. Excel: what a German Excel opens in columns, umlauts
// included, under German column names: a UTF-8 byte-order mark first, ";"
// between fields, "\r\n" after each row. Every figure of the rows is a whole number, so no decimal
// separator is ever written.
//
// In both forms a text field that a spreadsheet would take for a formula
// ("=HYPERLINK(…)", "+1 2", "@x", "-a") is written as text (field()).
class CsvForm {
public:
    enum class Kind { Plain, Excel };

    static constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

    constexpr CsvForm() = default;
    constexpr explicit CsvForm(Kind kind) : kind_(kind) {}

    Kind kind() const { return kind_; }
    char separator() const { return kind_ == Kind::Excel ? ';' : ','; }
    std::string_view lineEnd() const { return kind_ == Kind::Excel ? "\r\n" : "\n"; }

    // The start of the file: the byte-order mark in the Excel form, then
    // the column names, separated and ended as the rows are: `names` in the
    // plain form, `germanNames` in the Excel form. Both are separated by
    // "," (they hold none).
    std::string header(std::string_view names, std::string_view germanNames) const;

    // A text field as a spreadsheet reads it back: quoted when it holds the
    // separator, a quote or a line end; one that would start a formula
    // (its first character "=", "+", "-" or "@", or a tab or carriage
    // return, which Excel skips before one) and is not a plain number such
    // as "-5" gets an apostrophe first and is quoted, so that it is read as
    // text.
    std::string field(std::string_view text) const;

    // Whether a spreadsheet would run `text` as a formula.
    static bool startsLikeFormula(std::string_view text);

private:
    Kind kind_ = Kind::Plain;
};

}  // namespace tavolix
