// SPDX-License-Identifier: GPL-3.0-or-later
#include "EveningCsvWriter.h"

#include <charconv>
#include <string>
#include <system_error>

namespace tavolix {

namespace {

// Whether Excel would run the field as a formula: it starts with "=", "+",
// "-" or "@" (or a tab or a carriage return, which Excel skips before one)
// and is not a plain number such as "-5".
bool startsLikeFormula(std::string_view text)
{
    if (text.empty() || std::string_view("=+-@\t\r").find(text.front()) == std::string_view::npos) {
        return false;
    }
    const std::string_view number = text.front() == '+' ? text.substr(1) : text;
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    return number.empty() || error != std::errc() || end != number.data() + number.size();
}

// A text field as spreadsheets read it back: quoted when it holds a comma,
// a quote or a line break; one that would start a formula gets an
// apostrophe first and is quoted, so that it is read as text.
std::string csvField(std::string_view text)
{
    const bool formula = startsLikeFormula(text);
    if (!formula && text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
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

}  // namespace

void EveningCsvWriter::header()
{
    if (std::fputs(Header, out_) < 0) {
        failed_ = true;
    }
}

void EveningCsvWriter::row(std::string_view file, std::uint64_t firstCoup, const EveningFigures& evening,
                           EveningEnd end)
{
    const int written = std::fprintf(
        out_, "%llu,%s,%llu,%llu,%llu,%llu,%lld,%lld,%lld,%lld,%s\n", static_cast<unsigned long long>(++evenings_),
        csvField(file).c_str(), static_cast<unsigned long long>(firstCoup),
        static_cast<unsigned long long>(evening.coups), static_cast<unsigned long long>(evening.bets),
        static_cast<unsigned long long>(evening.hits), static_cast<long long>(evening.piecesStaked),
        static_cast<long long>(evening.piecesWon), static_cast<long long>(evening.net),
        static_cast<long long>(evening.maxDrawdown), EveningTally::name(end));
    if (written < 0) {
        failed_ = true;
    }
}

bool EveningCsvWriter::flush()
{
    if (!failed_ && std::fflush(out_) != 0) {
        failed_ = true;
    }
    return !failed_;
}

}  // namespace tavolix
