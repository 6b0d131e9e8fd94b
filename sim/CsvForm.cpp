// SPDX-License-Identifier: GPL-3.0-or-later
#include "CsvForm.h"

#include <charconv>
#include <system_error>

namespace tavolix {

std::string CsvForm::header(std::string_view names, std::string_view germanNames) const
{
    std::string out;
    if (kind_ == Kind::Excel) {
        out += ByteOrderMark;
    }
    for (const char c : kind_ == Kind::Excel ? germanNames : names) {
        // Safe to replace blindly only because no column name holds a comma.
        out += c == ',' ? separator() : c;
    }
    out += lineEnd();
    return out;
}

bool CsvForm::startsLikeFormula(std::string_view text)
{
    // Ordinary text leaves here, before any number is parsed.
    if (text.empty() || std::string_view("=+-@\t\r").find(text.front()) == std::string_view::npos) {
        return false;
    }
    // from_chars takes no leading plus, so it is cut off first: "+5" counts as a number, while a
    // lone "+" leaves nothing and counts as a formula.
    const std::string_view number = text.front() == '+' ? text.substr(1) : text;
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars also takes "inf" and "nan", which a spreadsheet does not.
    return number.empty() || error != std::errc() || end != number.data() + number.size() ||
           number.find_first_not_of("0123456789.eE+-") != std::string_view::npos;
}

std::string CsvForm::field(std::string_view text) const
{
    const bool formula = startsLikeFormula(text);
    // The zero at the end is no character to look for: it ends the set, which is passed as a C
    // string.
    const char special[] = {separator(), '"', '\r', '\n', '\0'};
    if (!formula && text.find_first_of(special) == std::string_view::npos) {
        return std::string(text);
    }
    // The apostrophe goes inside the quotes, and quotes in the text are doubled: =A"1 becomes
    // "'=A""1".
    std::string quoted = formula ? "\"'" : "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    quoted += '"';
    return quoted;
}

}  // namespace tavolix
