// SPDX-License-Identifier: GPL-3.0-or-later
#include "PermanenceTokens.h"

#include <algorithm>

#include "TextDecoding.h"

namespace tavolix {

namespace {

// Sorts single tokens of a permanence into wheel numbers, reset marks or faults, and turns a fault
// into a failure with line, column and a printable excerpt. number() tries the inline
// plainNumber() first; its slower checks accept leading zeros and reset words or choose the fault.
// The at() that takes a whole text finds the line, then hands over to the other at(), which counts
// characters and passes the token through shown(). date() scans for digits and lets dateAt() test
// each place. No state is kept between calls.
bool digit(char c)
{
    return c >= '0' && c <= '9';
}

// How many digits stand at `pos` of `text`, at most `most`.
std::size_t digitsAt(std::string_view text, std::size_t pos, std::size_t most)
{
    std::size_t count = 0;
    // A `pos` at or past the end gives 0. Callers pass one more than the digits they accept, so a
    // run that is too long shows up as a wrong count.
    while (pos + count < text.size() && count < most && digit(text[pos + count])) {
        ++count;
    }
    return count;
}

// The length of a date that begins at `pos`, or 0: d.m.yy to dd.mm.yyyy,
// or yyyy-mm-dd, not within a longer number.
std::size_t dateAt(std::string_view text, std::size_t pos)
{
    // `pos` must lie inside `text`, as text[pos] is read unchecked. The look back refuses the
    // "19.4.24" inside "119.4.24", whose own start fails below with three digits for the day.
    if ((pos > 0 && digit(text[pos - 1])) || !digit(text[pos])) {
        return 0;
    }
    std::size_t end = 0;
    // For "2024-04-19" the dashes stand at 4 and 7 and the date is 10 long. The limits 5 and 3
    // reject a year of five digits or a day of three.
    if (digitsAt(text, pos, 5) == 4 && pos + 4 < text.size() && text[pos + 4] == '-' &&
        digitsAt(text, pos + 5, 3) == 2 && pos + 7 < text.size() && text[pos + 7] == '-' &&
        digitsAt(text, pos + 8, 3) == 2) {
        end = pos + 10;
    } else {
        const std::size_t day = digitsAt(text, pos, 3);
        if (day < 1 || day > 2 || pos + day >= text.size() || text[pos + day] != '.') {
            return 0;
        }
        const std::size_t monthAt = pos + day + 1;
        const std::size_t month = digitsAt(text, monthAt, 3);
        if (month < 1 || month > 2 || monthAt + month >= text.size() || text[monthAt + month] != '.') {
            return 0;
        }
        const std::size_t yearAt = monthAt + month + 1;
        const std::size_t year = digitsAt(text, yearAt, 5);
        if (year < 2 || year > 4) {
            return 0;
        }
        end = yearAt + year;
    }
    return end < text.size() && digit(text[end]) ? 0 : end - pos;
}

}  // namespace

std::optional<PermanenceFailure::Fault> PermanenceTokens::number(std::string_view token, Number& value, bool resets)
{
    using Fault = PermanenceFailure::Fault;
    // The test for empty must come first, since plainNumber() reads token[0] unchecked.
    if (!token.empty() && plainNumber(token, value)) {
        return std::nullopt;
    }
    if (!token.empty() && std::all_of(token.begin(), token.end(), digit)) {
        // A single "0" was accepted above, so this catches "00" and longer runs of zeros.
        if (token.size() >= 2 && std::all_of(token.begin(), token.end(), [](char c) { return c == '0'; })) {
            return Fault::AmericanZero;
        }
        // Leading zeros are dropped: "007" gives first = 2 and the value 7.
        const std::size_t first = std::min(token.find_first_not_of('0'), token.size() - 1);
        const std::string_view significant = token.substr(first);
        // Checking the length before the sum keeps n at 99 or less, so a long run of digits cannot
        // overflow it.
        if (significant.size() > 2) {
            return Fault::OutOfRange;
        }
        int n = 0;
        for (const char c : significant) {
            n = n * 10 + (c - '0');
        }
        if (n > HighestNumber) {
            return Fault::OutOfRange;
        }
        value = n;
        return std::nullopt;
    }
    // Where `resets` is false, "R" falls through to NotANumber.
    if (resets) {
        const std::string word = lower(token);
        if (word == "r" || word == "reset") {
            value = PermanenceText::ResetMark;
            return std::nullopt;
        }
    }
    // A sign or a fraction: a number, but not one of the wheel.
    std::string_view rest = token;
    // "+5" is refused like "-5". The sign stays removed for the next test, so "-3.5" is still a
    // Decimal.
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
        rest.remove_prefix(1);
        if (!rest.empty() && std::all_of(rest.begin(), rest.end(), digit)) {
            return Fault::OutOfRange;
        }
    }
    // Digits are needed on both sides of the first point or comma: "3.5" passes, while ".5", "3."
    // and "1.2.3" are NotANumber.
    const std::size_t point = rest.find_first_of(".,");
    if (point != std::string_view::npos && point > 0 && point + 1 < rest.size() &&
        std::all_of(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(point), digit) &&
        std::all_of(rest.begin() + static_cast<std::ptrdiff_t>(point) + 1, rest.end(), digit)) {
        return Fault::Decimal;
    }
    // "1e2" ends here too, although numberNotation() accepts it. `value` is left untouched
    // whenever a fault is returned.
    return Fault::NotANumber;
}

bool PermanenceTokens::numberNotation(std::string_view token)
{
    std::size_t pos = 0;
    // Moves the shared `pos` past a run of digits and reports whether there was at least one, so
    // "", "-" and "1e" fail.
    const auto digits = [&token, &pos] {
        const std::size_t from = pos;
        while (pos < token.size() && token[pos] >= '0' && token[pos] <= '9') {
            ++pos;
        }
        return pos > from;
    };
    if (pos < token.size() && (token[pos] == '-' || token[pos] == '+')) {
        ++pos;
    }
    if (!digits()) {
        return false;
    }
    if (pos < token.size() && (token[pos] == '.' || token[pos] == ',')) {
        ++pos;
        if (!digits()) {
            return false;
        }
    }
    if (pos < token.size() && (token[pos] == 'e' || token[pos] == 'E')) {
        ++pos;
        if (pos < token.size() && (token[pos] == '-' || token[pos] == '+')) {
            ++pos;
        }
        if (!digits()) {
            return false;
        }
    }
    // Anything left over makes it no number: "5x" stops at pos 1 of 2.
    return pos == token.size();
}

std::string PermanenceTokens::shown(std::string_view token)
{
    // Control characters as \xNN, so that a message stays one printable line.
    if (std::any_of(token.begin(), token.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
        std::string escaped;
        for (const char c : token) {
            // Where char is signed, bytes from 0x80 up are negative and would pass as control
            // characters without this cast.
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte == 0x7F) {
                constexpr char Hex[] = "0123456789abcdef";
                escaped += "\\x";
                escaped += Hex[byte >> 4U];
                escaped += Hex[byte & 15U];
            } else {
                escaped += c;
            }
        }
        // The escaped text holds no control characters, so this recurses only once. The length
        // limit then applies to the escaped form, in which a tab counts as the four characters
        // \x09.
        return shown(escaped);
    }
    if (TextDecoding::characters(token) <= PermanenceText::MaxShown) {
        return std::string(token);
    }
    // Cut at a character's start.
    std::size_t end = 0;
    std::size_t count = 0;
    while (end < token.size() && count < PermanenceText::MaxShown) {
        ++end;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so the two bytes of "ü" are kept
        // together and counted once.
        while (end < token.size() && (static_cast<unsigned char>(token[end]) & 0xC0) == 0x80) {
            ++end;
        }
        ++count;
    }
    return std::string(token.substr(0, end)) + "...";
}

PermanenceFailure PermanenceTokens::at(PermanenceFailure::Fault fault, std::string_view line,
                                       std::uint64_t lineNumber, std::size_t offset, std::string_view token)
{
    PermanenceFailure failure;
    failure.fault = fault;
    failure.line = lineNumber;
    // Columns start at 1 and count characters, not bytes: after "ü " the offset is 3 and the
    // column is 3.
    failure.column = TextDecoding::characters(line.substr(0, std::min(offset, line.size()))) + 1;
    failure.text = shown(token);
    return failure;
}

PermanenceFailure PermanenceTokens::at(PermanenceFailure::Fault fault, std::string_view text, std::size_t offset,
                                       std::string_view token)
{
    // An offset past the end reports the end of the text.
    offset = std::min(offset, text.size());
    const std::size_t lineStart = text.rfind('\n', offset == 0 ? 0 : offset - 1);
    const std::size_t begin = lineStart == std::string_view::npos || offset == 0 ? 0 : lineStart + 1;
    const auto line = static_cast<std::uint64_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(begin), '\n')) + 1;
    // The view runs on past this line's end, which does no harm as only the part before the offset
    // is counted.
    return at(fault, text.substr(begin), line, offset - begin, token);
}

std::string_view PermanenceTokens::date(std::string_view text)
{
    for (std::size_t pos = text.find_first_of("0123456789"); pos != std::string_view::npos;
         pos = text.find_first_of("0123456789", pos + 1)) {
        // A length of 0 means no date here, and the search goes on at the next digit. The result
        // points into `text` and is valid only as long as that is.
        if (const std::size_t length = dateAt(text, pos)) {
            return text.substr(pos, length);
        }
    }
    return {};
}

// Changes ASCII letters only, so the bytes of other UTF-8 characters stay whole.
std::string PermanenceTokens::lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// Strips blanks and tabs but not line ends, and returns a view into `text`.
std::string_view PermanenceTokens::trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace tavolix
