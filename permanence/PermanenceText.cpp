// SPDX-License-Identifier: GPL-3.0-or-later
#include "PermanenceText.h"

#include <algorithm>
#include <regex>

#include "ChanceWords.h"
#include "CsvPermanence.h"
#include "JsonNumbers.h"
#include "PermanenceTokens.h"
#include "TextDecoding.h"

namespace tavolix {

namespace {

using Fault = PermanenceFailure::Fault;
using Line = CsvPermanence::Line;

// The lines are views into the text, which must outlive them. They are numbered from 1, and an
// empty text gives one empty line.
std::vector<Line> linesOf(std::string_view text)
{
    std::vector<Line> lines;
    std::uint64_t number = 1;
    std::size_t start = 0;
    // With <= a text ending in a line break gets a last empty line: "5\n" gives "5" and "".
    // Without a further break, end is text.size() and the next start lies beyond it, which ends
    // the loop.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back({text.substr(start, end - start), number++});
        start = end + 1;
    }
    return lines;
}

// The line without its comment.
std::string_view content(std::string_view line)
{
    return line.substr(0, line.find('#'));
}

// A line with only a comment counts as blank too, so in a list it also ends a session.
bool blank(std::string_view line)
{
    return PermanenceTokens::trimmed(content(line)).empty();
}

bool hasLetter(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Bytes from 0x80 on belong to letters such as "ü" in UTF-8. The cast is needed because a
        // plain char may be signed, and the byte would then be negative.
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || static_cast<unsigned char>(c) >= 0x80;
    });
}

bool separator(char c)
{
    return c == ',' || c == ' ' || c == ';' || c == '\t';
}

// The tokens of a line of numbers, each with where it begins; a "#" ends
// the line's numbers.
template <typename Visit>
bool eachToken(std::string_view text, Visit visit)
{
    // The result is false only when visit stopped the walk, so a line without tokens gives true. A
    // "#" directly behind a token ends it as well: "12#x" visits "12" and nothing more.
    std::size_t pos = 0;
    const std::size_t size = text.size();
    while (pos < size) {
        while (pos < size && separator(text[pos])) {
            ++pos;
        }
        if (pos == size || text[pos] == '#') {
            break;
        }
        std::size_t end = pos + 1;
        while (end < size && !separator(text[end]) && text[end] != '#') {
            ++end;
        }
        if (!visit(text.substr(pos, end - pos), pos)) {
            return false;
        }
        pos = end;
    }
    return true;
}

// Every token of the line is a number or a reset.
bool numbersOnly(std::string_view line)
{
    // number() returns a fault when the token is neither, so the negation goes on while there is
    // none.
    return eachToken(line, [](std::string_view token, std::size_t) {
        Number ignored = 0;
        return !PermanenceTokens::number(token, ignored, true);
    });
}

// A block's header: casino, table and date, such as "Spielbank Wiesbaden,
// Tisch 5, 19.04.2024".
struct BlockHeader {
    // Casino and table may stay empty; the date is what makes a line a header and is always set by
    // blockHeader().
    std::string casino;
    std::string table;
    std::string date;
};

std::optional<BlockHeader> blockHeader(std::string_view line)
{
    if (std::none_of(line.begin(), line.end(), [](char c) { return c == '.' || c == '-'; })) {
        return std::nullopt;  // no date: most lines of a file
    }
    const std::string_view text = PermanenceTokens::trimmed(line);
    const std::string_view date = PermanenceTokens::date(text);
    if (date.empty()) {
        return std::nullopt;
    }
    BlockHeader header;
    header.date = std::string(date);
    if (!hasLetter(text)) {
        // A date alone on its line heads a block; beside other figures it
        // is none.
        return date.size() == text.size() ? std::optional(header) : std::nullopt;
    }
    static const std::regex table(R"((tisch|table|tavolo)\s*[:#]?\s*\w+)", std::regex::icase);
    const std::string whole(text);
    if (std::smatch t; std::regex_search(whole, t, table)) {
        header.table = t.str();
    }
    // The casino: the first part of the line that is neither.
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find_first_of(",;|", start), text.size());
        const std::string_view part = PermanenceTokens::trimmed(text.substr(start, end - start));
        if (!part.empty() && part.find(header.date) == std::string_view::npos &&
            (header.table.empty() || part.find(header.table) == std::string_view::npos) && hasLetter(part)) {
            header.casino = std::string(part);
            break;
        }
        start = end + 1;
    }
    return header;
}

// A line with something written as a number in it is a line of numbers,
// never a header: a wrong entry there ("1,2,x,4", "1;2;40", "3.5") is
// refused where it stands. A header may hold figures that are no number
// ("1-18", "2. Dutzend").
bool writtenAsNumbers(std::string_view line)
{
    const std::string_view text = PermanenceTokens::trimmed(content(line));
    if (const char separator = CsvPermanence::separatorOf(text)) {
        for (std::size_t start = 0; start <= text.size();) {
            const std::size_t end = std::min(text.find(separator, start), text.size());
            if (PermanenceTokens::numberNotation(PermanenceTokens::trimmed(text.substr(start, end - start)))) {
                return true;
            }
            start = end + 1;
        }
        return false;
    }
    return !eachToken(text,
                      [](std::string_view token, std::size_t) { return !PermanenceTokens::numberNotation(token); });
}

// The header of a table right under a block's header ("Uhrzeit⇥Zahl⇥Farbe"):
// it names the number column.
bool tableHeader(std::string_view line)
{
    const std::string_view text = PermanenceTokens::trimmed(content(line));
    return CsvPermanence::separatorOf(text) != 0 && !writtenAsNumbers(text) && CsvPermanence::namesNumberColumn(text) &&
           !blockHeader(text);
}

class ListReader {
public:
    // `expected`: about how many numbers the first session will hold.
    ListReader(std::vector<PermanenceSession>& sessions, bool blocks, std::size_t expected,
               const PermanenceText::Feed& feed)
        : sessions_(sessions)
        , blocks_(blocks)
        , feed_(feed)
    {
        session_.numbers.reserve(expected);
    }

    // `shareRead`: of the text, with this line.
    std::optional<PermanenceFailure> line(const Line& line, double shareRead)
    {
        shareRead_ = shareRead;
        if (blank(line.text)) {
            if (!blocks_) {
                close();  // a blank line: a new session
            }
            return std::nullopt;
        }
        if (blocks_) {
            if (std::optional<BlockHeader> header = blockHeader(content(line.text))) {
                close();
                session_.casino = std::move(header->casino);
                session_.table = std::move(header->table);
                session_.date = std::move(header->date);
                session_.line = line.number;
                return std::nullopt;
            }
        }
        std::optional<PermanenceFailure> failure;
        const std::size_t before = session_.numbers.size();
        eachToken(line.text, [&](std::string_view token, std::size_t offset) {
            Number n = 0;
            if (PermanenceTokens::plainNumber(token, n)) {
                session_.numbers.push_back(n);
                return true;
            }
            if (const auto fault = PermanenceTokens::number(token, n, true)) {
                return word(*fault, token, line, offset, before, failure);
            }
            session_.numbers.push_back(n);
            return true;
        });
        several_ = several_ || session_.numbers.size() > before + 1;
        if (feed_ && session_.numbers.size() - fed_ >= PermanenceText::FeedPiece) {
            feedRest();
        }
        if (session_.numbers.size() > before) {
            if (before > 0) {
                session_.lineStarts.push_back(before);
            } else if (session_.line == 0) {
                session_.line = line.number;
            }
        }
        return failure;
    }

    // Some line held more than one number.
    bool severalOnALine() const { return several_; }

    // A block's header was read, and no number under it yet.
    bool blockOpen() const { return blocks_ && session_.line != 0 && session_.numbers.empty(); }

    // The rows of a table under the block's header, as its numbers.
    void table(const std::vector<PermanenceSession>& rows, double shareRead)
    {
        shareRead_ = shareRead;
        for (const PermanenceSession& part : rows) {
            session_.numbers.insert(session_.numbers.end(), part.numbers.begin(), part.numbers.end());
        }
        if (feed_ && session_.numbers.size() - fed_ >= PermanenceText::FeedPiece) {
            feedRest();
        }
    }

    void close()
    {
        if (!session_.numbers.empty()) {
            if (feed_) {
                feedRest();
            }
            sessions_.push_back(std::move(session_));
        }
        session_ = {};
        fed_ = 0;
    }

private:
    // A token of `line` that is no number: a word for the chances of the
    // number before it on the line ("28 schwarz"), which must agree with it,
    // or the line's fault. Whether to read on.
    bool word(Fault fault, std::string_view token, const Line& line, std::size_t offset, std::size_t lineFrom,
              std::optional<PermanenceFailure>& failure) const
    {
        if (fault == Fault::NotANumber && session_.numbers.size() > lineFrom &&
            session_.numbers.back() != PermanenceText::ResetMark) {
            switch (ChanceWords::of(token, session_.numbers.back())) {
            case ChanceWords::Verdict::Agrees:
                return true;
            case ChanceWords::Verdict::Contradicts:
                fault = Fault::Contradiction;
                break;
            case ChanceWords::Verdict::NoChance:
                break;
            }
        }
        failure = PermanenceTokens::at(fault, line.text, line.number, offset, token);
        return false;
    }

    void feedRest()
    {
        const std::span<const Number> all(session_.numbers);
        feed_(all.subspan(fed_), shareRead_);
        fed_ = all.size();
    }

    std::vector<PermanenceSession>& sessions_;
    bool blocks_;
    bool several_ = false;
    PermanenceSession session_;
    const PermanenceText::Feed& feed_;
    std::size_t fed_ = 0;  // of the session's numbers
    double shareRead_ = 0;
};

// The lines from `from` on, as lists of numbers or as blocks.
void readLists(const std::vector<Line>& lines, std::size_t from, PermanenceText::Result& result, std::size_t bytes,
               const PermanenceText::Feed& feed)
{
    const bool blocks = result.layout == PermanenceText::Layout::Blocks;
    // A number and its separator take at least two bytes.
    ListReader reader(result.sessions, blocks, bytes / 2, feed);
    const auto count = static_cast<double>(lines.size());
    const auto nextBlock = [](std::string_view line) { return blockHeader(content(line)).has_value(); };
    for (std::size_t i = from; i < lines.size() && !result.failure; ++i) {
        if (blocks && reader.blockOpen() && tableHeader(lines[i].text)) {
            // A table under the block's header, up to the next block.
            std::vector<PermanenceSession> rows;
            std::size_t end = lines.size();
            result.failure = CsvPermanence::read(lines, i, rows, nextBlock, &end);
            reader.table(rows, static_cast<double>(end) / count);
            i = end - 1;
            continue;
        }
        result.failure = reader.line(lines[i], static_cast<double>(i + 1) / count);
    }
    reader.close();
    if (result.layout == PermanenceText::Layout::Lists && !reader.severalOnALine()) {
        result.layout = PermanenceText::Layout::Column;
    }
}

}  // namespace

// Resets are counted too, as they are stored among the numbers.
std::size_t PermanenceText::Result::numbers() const
{
    std::size_t count = 0;
    for (const PermanenceSession& session : sessions) {
        count += session.numbers.size();
    }
    return count;
}

bool PermanenceText::load(std::FILE* file, std::string& bytes)
{
    bytes.clear();
    constexpr std::size_t Chunk = 1U << 20U;
    // Stops once the limit is passed and still returns true; read() then sees the size and refuses
    // it as TooLarge. The excess is at most one chunk.
    while (bytes.size() <= MaxBytes) {
        const std::size_t had = bytes.size();
        bytes.resize(had + Chunk);
        const std::size_t got = std::fread(bytes.data() + had, 1, Chunk, file);
        bytes.resize(had + got);
        // A short read means the end of the file or an error, and only ferror tells them apart.
        if (got < Chunk) {
            return std::ferror(file) == 0;
        }
    }
    return true;
}

PermanenceText::Result PermanenceText::read(std::string_view bytes, const Feed& feed)
{
    Result result;
    if (bytes.size() > MaxBytes) {
        result.failure = PermanenceFailure{Fault::TooLarge, 0, 0, {}, {}};
        return result;
    }
    const std::string text = TextDecoding::toUtf8(bytes);
    const std::size_t first = text.find_first_not_of(" \t\n");
    if (first != std::string::npos && text[first] == '[') {
        result.layout = Layout::Json;
        PermanenceSession session;
        result.failure = JsonNumbers::read(text, session);
        if (!result.failure && !session.numbers.empty()) {
            result.sessions.push_back(std::move(session));
        }
    } else {
        const std::vector<Line> lines = linesOf(text);
        const auto head = std::find_if(lines.begin(), lines.end(), [](const Line& l) { return !blank(l.text); });
        std::size_t from = static_cast<std::size_t>(head - lines.begin());
        if (head != lines.end() && !numbersOnly(head->text)) {
            if (blockHeader(content(head->text))) {
                result.layout = Layout::Blocks;
            } else if (!writtenAsNumbers(head->text)) {
                // A header: not a line of numbers, whose wrong entry is
                // refused where it stands.
                if (CsvPermanence::separatorOf(PermanenceTokens::trimmed(head->text)) != 0) {
                    result.layout = Layout::Table;
                    result.failure = CsvPermanence::read(lines, from, result.sessions);
                } else {
                    result.layout = Layout::Column;  // a header ("Zahl", "Winning Number") over a column of numbers
                    ++from;
                }
            }
        }
        if (result.layout != Layout::Table) {
            readLists(lines, from, result, text.size(), feed);
        }
    }
    if (feed && !result.failure && (result.layout == Layout::Table || result.layout == Layout::Json)) {
        for (const PermanenceSession& session : result.sessions) {
            feed(session.numbers, 1.0);
        }
    }
    if (!result.failure && result.sessions.empty()) {
        result.failure = PermanenceFailure{Fault::Empty, 0, 0, {}, {}};
    }
    if (!result.failure && std::all_of(result.sessions.begin(), result.sessions.end(), [](const PermanenceSession& s) {
            return std::all_of(s.numbers.begin(), s.numbers.end(), [](Number n) { return n == ResetMark; });
        })) {
        result.failure = PermanenceFailure{Fault::OnlyResets, 0, 0, {}, {}};
    }
    if (result.failure) {
        result.sessions.clear();  // nothing of a refused file
    }
    if (result.layout == Layout::Column || result.layout == Layout::Table || result.layout == Layout::Json) {
        for (PermanenceSession& session : result.sessions) {
            session.lineStarts.clear();  // one number a line: no line holds several
        }
    }
    return result;
}

}  // namespace tavolix
