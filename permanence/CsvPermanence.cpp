// SPDX-License-Identifier: GPL-3.0-or-later
#include "CsvPermanence.h"

#include <algorithm>
#include <array>

#include "ChanceWords.h"
#include "PermanenceTokens.h"
#include "RouletteTable.h"

namespace tavolix {

namespace {

using Fault = PermanenceFailure::Fault;

// Reads a table of numbers with a header line into sessions. The header fixes the separator, the
// number's column and what the chance columns mean; every row is then split the same way, its
// number read and held against those chances. Blank lines part the sessions, and the first bad
// cell ends the reading with a failure that points to it. The fields are views into the line, so
// the line's text must outlive them.
struct Field {
    std::string_view text;  // without its quotes and blanks (quotes doubled inside stay doubled)
    std::size_t offset;     // in the line
};

// Each separator outside quotes opens another field, so "a;b;" gives three, the last one empty,
// and an empty line gives one empty field.
std::vector<Field> fields(std::string_view line, char separator)
{
    std::vector<Field> out;
    std::size_t pos = 0;
    for (;;) {
        std::size_t start = pos;
        // A tab may itself be the separator; skipping it as a blank would swallow an empty column
        // and shift the ones after it.
        while (start < line.size() && (line[start] == ' ' || line[start] == '\t') && line[start] != separator) {
            ++start;
        }
        std::size_t end = start;
        std::string_view text;
        if (start < line.size() && line[start] == '"') {
            end = start + 1;
            // A doubled quote is stepped over as a pair, so "a""b" is read as a""b. Without a
            // closing quote the field runs to the end of the line.
            while (end < line.size() && !(line[end] == '"' && (end + 1 >= line.size() || line[end + 1] != '"'))) {
                end += line[end] == '"' ? 2 : 1;
            }
            text = line.substr(start + 1, std::min(end, line.size()) - start - 1);
            end = std::min(line.size(), end + 1);
            // Whatever stands between the closing quote and the separator is dropped.
            while (end < line.size() && line[end] != separator) {
                ++end;
            }
        } else {
            while (end < line.size() && line[end] != separator) {
                ++end;
            }
            text = PermanenceTokens::trimmed(line.substr(start, end - start));
        }
        out.push_back({PermanenceTokens::trimmed(text), start});
        if (end >= line.size()) {
            return out;
        }
        pos = end + 1;
    }
}

std::string name(std::string_view header)
{
    // "Winning_Number" thus compares equal to "winning number".
    std::string out = PermanenceTokens::lower(header);
    std::replace(out.begin(), out.end(), '_', ' ');
    return out;
}

template <std::size_t N>
bool among(const std::string& word, const std::array<const char*, N>& words)
{
    return std::any_of(words.begin(), words.end(), [&word](const char* w) { return word == w; });
}

// A column named for the number; "Coup" may be it too (CsvPermanence::read).
bool numberName(const std::string& header)
{
    return among(header, std::array{"number", "winning number", "zahl", "nummer"});
}

// What a column of chances says about its number.
enum class Kind { None, Colour, Parity, HighLow, Dozen };

// Only the listed names count: a column headed "even/odd" is checked, one headed just "even" gives
// None and is ignored.
Kind kindOf(const std::string& header)
{
    if (among(header, std::array{"farbe", "color", "colour", "couleur"})) {
        return Kind::Colour;
    }
    if (among(header, std::array{"gerade/ungerade", "ungerade/gerade", "even/odd", "odd/even", "parity", "parität",
                                 "pair/impair", "impair/pair"})) {
        return Kind::Parity;
    }
    if (among(header, std::array{"manque/passe", "passe/manque", "high/low", "low/high", "hoch/tief", "tief/hoch"})) {
        return Kind::HighLow;
    }
    if (among(header, std::array{"dutzend", "dozen", "douzaine"})) {
        return Kind::Dozen;
    }
    return Kind::None;
}

// Whether `value` in a column of `kind` contradicts `n`: only values the
// column is known to use count (the chances' words, and the column's
// letters); others are passed over.
bool contradicts(Kind kind, const std::string& value, Number n)
{
    using Chance = ChanceWords::Chance;
    const Chance chance = ChanceWords::named(value);
    switch (kind) {
    case Kind::Colour: {
        // The letters depend on the column: "g" means green here but even in a parity column.
        const bool red = chance == Chance::Red || value == "r";
        const bool black = chance == Chance::Black || among(value, std::array{"s", "b"});
        const bool green = chance == Chance::Green || value == "g";
        if (n == 0) {
            return red || black;
        }
        return (red && !RouletteTable::isRed(n)) || (black && RouletteTable::isRed(n)) || green;
    }
    case Kind::Parity: {
        const bool even = chance == Chance::Even || among(value, std::array{"g", "e"});
        const bool odd = chance == Chance::Odd || among(value, std::array{"u", "o"});
        // 17 beside "even" contradicts; zero never does here.
        return n != 0 && ((even && n % 2 != 0) || (odd && n % 2 == 0));
    }
    case Kind::HighLow: {
        const bool low = chance == Chance::Low || among(value, std::array{"m", "1-18"});
        const bool high = chance == Chance::High || among(value, std::array{"p", "19-36"});
        return n != 0 && ((low && n > 18) || (high && n <= 18));
    }
    case Kind::Dozen: {
        int dozen = 0;
        if (among(value, std::array{"1", "1st", "1-12", "p12", "erstes", "first"})) {
            dozen = 1;
        } else if (among(value, std::array{"2", "2nd", "13-24", "m12", "zweites", "second"})) {
            dozen = 2;
        } else if (among(value, std::array{"3", "3rd", "25-36", "d12", "drittes", "third"})) {
            dozen = 3;
        }
        // Integer division puts 12 in dozen 1 (11 / 12 + 1), 13 in 2 and 36 in 3. A `dozen` of 0
        // means the value was not recognised and proves nothing.
        return n != 0 && dozen != 0 && dozen != (n - 1) / 12 + 1;
    }
    case Kind::None:
        return false;
    }
    return false;
}

}  // namespace

bool CsvPermanence::namesNumberColumn(std::string_view header)
{
    const char separator = separatorOf(header);
    const std::vector<Field> names = fields(header, separator);
    return std::any_of(names.begin(), names.end(), [](const Field& f) {
        const std::string n = name(f.text);
        // "Coup" is enough to accept a header here; `read` decides whether it really holds the
        // number.
        return numberName(n) || n == "coup";
    });
}

char CsvPermanence::separatorOf(std::string_view header)
{
    // The order ranks the candidates: in "Zahl;Datum, Zeit" the semicolon wins and the comma stays
    // text.
    for (const char separator : {';', '\t', ','}) {
        if (header.find(separator) != std::string_view::npos) {
            return separator;
        }
    }
    // With 0 as separator, a line of ordinary text stays one single field.
    return 0;
}

std::optional<PermanenceFailure> CsvPermanence::read(const std::vector<Line>& lines, std::size_t header,
                                                     std::vector<PermanenceSession>& sessions,
                                                     const EndsTable& endsTable, std::size_t* end)
{
    // Set first, so every way out except the one through `endsTable` leaves it at the end of the
    // lines.
    if (end != nullptr) {
        *end = lines.size();
    }
    const char separator = separatorOf(lines[header].text);
    const std::vector<Field> names = fields(lines[header].text, separator);
    // A column named for the number is it; "Coup" only when none is: in
    // "coup,number,…" (the simulator's rows) it counts the coups.
    std::optional<std::size_t> numberColumn;
    std::optional<std::size_t> coupColumn;
    std::optional<std::size_t> dateColumn;
    std::vector<Kind> kinds;
    for (std::size_t c = 0; c < names.size(); ++c) {
        const std::string n = name(names[c].text);
        if (!numberColumn && numberName(n)) {
            numberColumn = c;
        } else if (!coupColumn && n == "coup") {
            coupColumn = c;
        } else if (!dateColumn && among(n, std::array{"datum", "date", "spieltag"})) {
            dateColumn = c;
        }
        // One entry for every column, None included, so that the same index serves `names`,
        // `kinds` and a row's fields.
        kinds.push_back(kindOf(n));
    }
    if (!numberColumn) {
        numberColumn = coupColumn;
    }
    if (!numberColumn) {
        // No name: the one column of the first row that holds a number.
        for (std::size_t i = header + 1; i < lines.size() && !numberColumn; ++i) {
            if (PermanenceTokens::trimmed(lines[i].text).empty()) {
                continue;
            }
            // The first row that is not blank decides: "17;rot" settles on column 0, while
            // "1;17;rot" has two candidates and is refused. If only blank lines follow, no column
            // is found and the result is simply no sessions.
            std::vector<std::size_t> numeric;
            const std::vector<Field> row = fields(lines[i].text, separator);
            for (std::size_t c = 0; c < row.size(); ++c) {
                Number ignored = 0;
                if (!PermanenceTokens::number(row[c].text, ignored, false)) {
                    numeric.push_back(c);
                }
            }
            if (numeric.size() != 1) {
                return PermanenceTokens::at(Fault::NoNumberColumn, lines[header].text, lines[header].number, 0,
                                            lines[header].text);
            }
            numberColumn = numeric.front();
        }
    }

    PermanenceSession session;
    // Stores the session only if it holds numbers, so several blank lines in a row add nothing.
    // The reset lets the next session take its own line and date.
    const auto close = [&] {
        if (!session.numbers.empty()) {
            sessions.push_back(std::move(session));
        }
        session = {};
    };
    for (std::size_t i = header + 1; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (PermanenceTokens::trimmed(line.text).empty()) {
            close();  // a blank line: a new session
            continue;
        }
        const std::vector<Field> row = fields(line.text, separator);
        const bool fits = numberColumn && *numberColumn < row.size();
        Number n = 0;
        const auto fault = fits ? PermanenceTokens::number(row[*numberColumn].text, n, true) : std::nullopt;
        // `endsTable` is asked only about a row that yields no number; a readable row never ends
        // the table. Leaving by `break` still closes the session in progress.
        if ((!fits || fault) && endsTable && endsTable(line.text)) {
            if (end != nullptr) {
                *end = i;
            }
            break;
        }
        if (!fits) {
            // The row is too short to have the cell, so the failure points to the end of the line.
            return PermanenceTokens::at(Fault::NotANumber, line.text, line.number, line.text.size(), "");
        }
        const Field& cell = row[*numberColumn];
        if (fault) {
            return PermanenceTokens::at(*fault, line.text, line.number, cell.offset, cell.text);
        }
        // A reset mark has no colour or parity to compare, and cells beyond the header's last
        // column have no kind, so both are left out.
        for (std::size_t c = 0; c < row.size() && c < kinds.size() && n != PermanenceText::ResetMark; ++c) {
            if (kinds[c] != Kind::None && contradicts(kinds[c], PermanenceTokens::lower(row[c].text), n)) {
                PermanenceFailure failure = PermanenceTokens::at(Fault::Contradiction, line.text, line.number,
                                                                 row[c].offset, row[c].text);
                failure.columnName = std::string(names[c].text);
                return failure;
            }
        }
        if (session.numbers.empty()) {
            session.line = line.number;
        }
        // The first date that is not empty stays the session's date; a row without one leaves it
        // open for the next.
        if (dateColumn && session.date.empty() && *dateColumn < row.size()) {
            // The date as written, without the time beside it.
            const std::string_view written = row[*dateColumn].text;
            const std::string_view date = PermanenceTokens::date(written);
            // A cell in which no date is recognised is kept whole.
            session.date = std::string(date.empty() ? written : date);
        }
        session.numbers.push_back(n);
    }
    // The last session has no blank line after it to close it.
    close();
    return std::nullopt;
}

}  // namespace tavolix
