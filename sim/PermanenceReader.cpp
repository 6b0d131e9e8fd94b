/*
 * Reads roulette numbers from a stream block by block, without holding the whole text. read()
 * scans the block through a table of character classes and calls refill() for the next one; a
 * token cut by the end of a block goes on in the following block, its first bytes kept in carry_.
 * Digits are added up as they pass, and only a token that is no number goes through endToken(),
 * which accepts a reset or records a bad token. After a read error, UTF-16 text or a bad token
 * read() gives 0, and reportFailure() tells that from the end of input.
 */
#include "PermanenceReader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace tavolix {

namespace {

// Other has to stay first, with the value 0: the table starts out zeroed, so each byte it does not
// name falls into this class and spoils its token.
enum CharClass : unsigned char { Other, Digit, Separator, LineBreak, Comment };

struct CharTable {
    CharClass of[256];
    constexpr CharTable() : of{}
    {
        for (int c = '0'; c <= '9'; ++c) {
            of[c] = Digit;
        }
        // Separators may be mixed and repeated: "17;4, 0" gives 17, 4 and 0. The carriage return
        // is among them, so a line ending in \r\n is counted once, at its \n.
        of[static_cast<unsigned char>(',')] = Separator;
        of[static_cast<unsigned char>(';')] = Separator;
        of[static_cast<unsigned char>(' ')] = Separator;
        of[static_cast<unsigned char>('\t')] = Separator;
        of[static_cast<unsigned char>('\r')] = Separator;
        of[static_cast<unsigned char>('\n')] = LineBreak;
        of[static_cast<unsigned char>('#')] = Comment;
    }
};
constexpr CharTable Classes;

// Bytes outside printable ASCII are shown as hex, so a byte 0xe9 appears as \xe9 and no control
// character reaches the terminal. Dots follow when raw is longer than maxShown, which is why
// callers pass one byte more than is shown.
std::string printable(const std::string& raw, std::size_t maxShown)
{
    static constexpr char Hex[] = "0123456789abcdef";
    std::string shown;
    for (std::size_t i = 0; i < raw.size() && i < maxShown; ++i) {
        const auto u = static_cast<unsigned char>(raw[i]);
        if (u >= 0x20 && u < 0x7f) {
            shown += static_cast<char>(u);
        } else {
            shown += "\\x";
            shown += Hex[u >> 4];
            shown += Hex[u & 15];
        }
    }
    if (raw.size() > maxShown) {
        shown += "...";
    }
    return shown;
}

// "R" or "Reset" in any case, and nothing else.
bool isResetToken(const std::string& raw)
{
    static constexpr char Word[] = "reset";
    if (raw.size() != 1 && raw.size() != sizeof Word - 1) {
        return false;
    }
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // Setting bit 0x20 turns an ASCII capital into its small letter: 'R' is 0x52 and becomes
        // 0x72, 'r'. A token of one byte is compared with the first letter only.
        if ((raw[i] | 0x20) != Word[i]) {
            return false;
        }
    }
    return true;
}

bool startsWith(const char* data, std::size_t size, std::string_view prefix)
{
    return size >= prefix.size() && std::memcmp(data, prefix.data(), prefix.size()) == 0;
}

}  // namespace

// A smaller blockSize is raised to MinBlock. The byte-order mark is looked for in the first block
// alone, so it has to fit there whole.
PermanenceReader::PermanenceReader(std::FILE* file, std::size_t blockSize)
    : file_(file), block_(std::max(blockSize, MinBlock))
{
}

bool PermanenceReader::refill()
{
    if (inToken_) {
        // Keep the token's first bytes for an error message; the rest of it
        // goes on in the next block.
        const std::size_t room = MaxShown + 1 - std::min(carry_.size(), MaxShown + 1);
        // Must happen before fread() overwrites the block. At most one byte more than MaxShown is
        // kept, however many blocks the token runs through.
        carry_.append(block_.data() + tokenStart_, std::min(room, end_ - tokenStart_));
        tokenStart_ = 0;
    }
    pos_ = 0;
    end_ = 0;
    if (eof_) {
        return false;
    }
    const bool first = bytesRead_ == 0;
    end_ = std::fread(block_.data(), 1, block_.size(), file_);
    bytesRead_ += end_;
    if (first && startsWith(block_.data(), end_, "\xef\xbb\xbf")) {
        pos_ = 3;
    } else if (first && (startsWith(block_.data(), end_, "\xff\xfe") || startsWith(block_.data(), end_, "\xfe\xff"))) {
        utf16_ = true;
        end_ = 0;
        eof_ = true;
        return false;
    }
    if (end_ < block_.size()) {
        if (std::ferror(file_)) {
            readError_ = errno != 0 ? errno : EIO;
            // What a failed read still delivered is dropped, so no number comes from a block that
            // broke off.
            end_ = 0;
        }
        // A short block is the last one. Remembering it keeps fread() from being called again,
        // which at a terminal would wait for more input.
        eof_ = true;
    }
    return end_ > 0;
}

void PermanenceReader::beginToken()
{
    inToken_ = true;
    tokenValid_ = true;
    tokenValue_ = 0;
    tokenLine_ = line_;
    tokenStart_ = pos_;
    carry_.clear();
}

std::string PermanenceReader::tokenBytes() const
{
    std::string raw = carry_;
    const std::size_t room = MaxShown + 1 - std::min(raw.size(), MaxShown + 1);
    // pos_ is the end of the token here, so read() has to save its local position first. At the
    // end of input it is 0 like tokenStart_, and carry_ alone holds the token.
    raw.append(block_.data() + tokenStart_, std::min(room, pos_ - tokenStart_));
    return raw;
}

bool PermanenceReader::endToken(Number& value)
{
    inToken_ = false;
    if (tokenValid_) {
        value = static_cast<Number>(tokenValue_);
        return true;
    }
    // Only tokens that are not numbers come here, so a reset costs the
    // numbers nothing.
    const std::string raw = tokenBytes();
    if (isResetToken(raw)) {
        value = ResetMark;
        return true;
    }
    badToken_ = BadToken{tokenLine_, printable(raw, MaxShown)};
    return false;
}

// Fills out with numbers and reset marks and gives their count. The loop ends between tokens, so
// the next call goes on with the following one. A failure met after some numbers still returns
// those first.
std::size_t PermanenceReader::read(std::span<Number> out)
{
    std::size_t count = 0;
    if (badToken_ || utf16_ || readError_ != 0) {
        return 0;
    }
    // The scan works on local copies of the position and the token under
    // way, so that they stay in registers while numbers are stored.
    const char* data = block_.data();
    std::size_t pos = pos_;
    std::size_t end = end_;
    std::uint64_t line = line_;
    bool inToken = inToken_;
    bool valid = tokenValid_;
    std::uint32_t value = tokenValue_;
    const auto save = [&] {
        pos_ = pos;
        line_ = line;
        inToken_ = inToken;
        tokenValid_ = valid;
        tokenValue_ = value;
    };
    const auto load = [&] {
        pos = pos_;
        end = end_;
        line = line_;
        inToken = inToken_;
        valid = tokenValid_;
        value = tokenValue_;
    };
    const auto begin = [&] {
        // beginToken() works on the members, so the local copies are written back before it and
        // fetched again after it.
        save();
        beginToken();
        load();
    };
    // Ends the token under way; false on a bad token.
    const auto finish = [&]() -> bool {
        inToken = false;
        if (valid) {
            out[count++] = static_cast<Number>(value);
            return true;
        }
        save();
        Number mark = 0;
        if (endToken(mark)) {  // a reset, or else records the bad token
            out[count++] = mark;
            return true;
        }
        return false;
    };

    while (count < out.size()) {
        if (pos == end) {
            save();
            const bool more = refill();
            load();
            if (!more) {
                if (readError_ != 0) {
                    return count;
                }
                // End of input: a token running to the end is complete.
                if (inToken && !finish()) {
                    return count;
                }
                save();
                return count;
            }
            continue;  // the new block may start past a byte-order mark, at its end
        }
        if (inComment_) {
            // A comment may run over several blocks, which is why inComment_ is a member. Its line
            // feed is consumed here and never reaches the switch, so the line is counted here.
            const void* lineEnd = std::memchr(data + pos, '\n', end - pos);
            if (lineEnd == nullptr) {
                pos = end;
                continue;
            }
            pos = static_cast<std::size_t>(static_cast<const char*>(lineEnd) - data) + 1;
            inComment_ = false;
            ++line;
            continue;
        }
        const char c = data[pos];
        switch (Classes.of[static_cast<unsigned char>(c)]) {
        case Digit:
            if (!inToken) {
                begin();
            }
            if (valid) {
                value = value * 10 + static_cast<std::uint32_t>(c - '0');
                // Tested after each digit, so a long run of digits cannot overflow: the largest
                // value reached is 369, from 36 and a 9. Once invalid, the remaining digits are
                // skipped. Leading zeros do no harm: 07 is 7.
                valid = value <= static_cast<std::uint32_t>(HighestNumber);
            }
            break;
        case Other:
            if (!inToken) {
                begin();
            }
            // The token goes on to the next separator, so "1a2" is reported as one bad token and
            // not read as 1 and 2. The letters of a reset pass here too.
            valid = false;
            break;
        case Separator:
        case LineBreak:
        case Comment:
            // A '#' ends a token just as a separator does: "17#note" gives 17.
            if (inToken && !finish()) {
                return count;  // the numbers before the bad token; 0 from the next call on
            }
            if (c == '\n') {
                ++line;
            } else if (c == '#') {
                inComment_ = true;
            }
            break;
        }
        ++pos;
    }
    save();
    return count;
}

bool PermanenceReader::reportFailure(std::FILE* errors, const std::string& shownName) const
{
    // At most one of the three is set, since read() stops at the first. False means that nothing
    // has gone wrong.
    if (readError_ != 0) {
        std::fprintf(errors, "tavolix-sim: cannot read '%s': %s\n", shownName.c_str(), std::strerror(readError_));
        return true;
    }
    if (utf16_) {
        std::fprintf(errors, "tavolix-sim: '%s' is UTF-16 text; save it as UTF-8 and try again\n", shownName.c_str());
        return true;
    }
    if (badToken_) {
        std::fprintf(errors, "%s:%llu: '%s' is not a roulette number (0-36)\n", shownName.c_str(),
                     static_cast<unsigned long long>(badToken_->line), badToken_->text.c_str());
        return true;
    }
    return false;
}

}  // namespace tavolix
