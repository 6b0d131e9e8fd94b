// SPDX-License-Identifier: GPL-3.0-or-later
#include "PermanenceText.h"

#include <algorithm>
#include <regex>

#include "CsvPermanence.h"
#include "JsonNumbers.h"
#include "PermanenceTokens.h"
#include "TextDecoding.h"

namespace tavolix {

namespace {

using Fault = PermanenceFailure::Fault;
using Line = CsvPermanence::Line;

std::vector<Line> linesOf(std::string_view text)
{
    std::vector<Line> lines;
    std::uint64_t number = 1;
    std::size_t start = 0;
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

bool blank(std::string_view line)
{
    return PermanenceTokens::trimmed(content(line)).empty();
}

bool hasLetter(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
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
    return eachToken(line, [](std::string_view token, std::size_t) {
        Number ignored = 0;
        return !PermanenceTokens::number(token, ignored, true);
    });
}

// A block's header: casino, table and date, such as "Spielbank Wiesbaden,
// Tisch 5, 19.04.2024".
struct BlockHeader {
    std::string casino;
    std::string table;
    std::string date;
};

std::optional<BlockHeader> blockHeader(std::string_view line)
{
    if (!hasLetter(line)) {
        return std::nullopt;
    }
    static const std::regex date(R"((\d{1,2}\.\d{1,2}\.\d{2,4})|(\d{4}-\d{2}-\d{2}))");
    static const std::regex table(R"((tisch|table|tavolo)\s*[:#]?\s*\w+)", std::regex::icase);
    const std::string text(PermanenceTokens::trimmed(line));
    std::smatch found;
    if (!std::regex_search(text, found, date)) {
        return std::nullopt;
    }
    BlockHeader header;
    header.date = found.str();
    if (std::smatch t; std::regex_search(text, t, table)) {
        header.table = t.str();
    }
    // The casino: the first part of the line that is neither.
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find_first_of(",;|", start), text.size());
        const std::string part(PermanenceTokens::trimmed(std::string_view(text).substr(start, end - start)));
        if (!part.empty() && part.find(header.date) == std::string::npos &&
            (header.table.empty() || part.find(header.table) == std::string::npos) && hasLetter(part)) {
            header.casino = part;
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
                failure = PermanenceTokens::at(*fault, line.text, line.number, offset, token);
                return false;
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

}  // namespace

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
    while (bytes.size() <= MaxBytes) {
        const std::size_t had = bytes.size();
        bytes.resize(had + Chunk);
        const std::size_t got = std::fread(bytes.data() + had, 1, Chunk, file);
        bytes.resize(had + got);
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
            // A number and its separator take at least two bytes.
            ListReader reader(result.sessions, result.layout == Layout::Blocks, text.size() / 2, feed);
            const auto count = static_cast<double>(lines.size());
            for (std::size_t i = from; i < lines.size() && !result.failure; ++i) {
                result.failure = reader.line(lines[i], static_cast<double>(i + 1) / count);
            }
            reader.close();
            if (result.layout == Layout::Lists && !reader.severalOnALine()) {
                result.layout = Layout::Column;
            }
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
