#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "permanence/Number.h"

namespace tavolix {

// Reads a permanence: numbers from 0 to 36 separated by commas, semicolons,
// blanks, tabs or line breaks; "#" starts a comment that runs to the end of
// the line. The token "R" or "Reset" (in any case) stands for the player
// pressing "Reset" at that point and is read as ResetMark. A UTF-8
// byte-order mark at the start (Notepad and Excel write one) is skipped; a
// file that starts with a UTF-16 one is refused as such (utf16()). Streams
// the file in blocks, so memory stays flat however long the file or its
// lines are.
class PermanenceReader {
public:
    struct BadToken {
        std::uint64_t line = 0;
        std::string text;  // printable form, shortened when very long
    };

    // Where a "Reset" stands among the numbers read.
    static constexpr Number ResetMark = -1;

    // Blocks are at least MinBlock bytes, so that the first one holds a
    // byte-order mark whole.
    static constexpr std::size_t MinBlock = 4;
    explicit PermanenceReader(std::FILE* file, std::size_t blockSize = 1 << 20);

    // Reads up to out.size() numbers (and ResetMarks) into out and returns
    // how many. Returns 0 only at the end of the input or after an error:
    // then badToken(), utf16() or readError() tells which. The numbers before a bad
    // token are returned first.
    std::size_t read(std::span<Number> out);

    const std::optional<BadToken>& badToken() const { return badToken_; }
    // The file is UTF-16 text (it starts with that byte-order mark): nothing
    // of it is read.
    bool utf16() const { return utf16_; }
    // Bytes taken from the file so far.
    std::uint64_t bytesRead() const { return bytesRead_; }
    // errno of a failed read, 0 when none.
    int readError() const { return readError_; }
    // After the last read(): says on `errors` why the file `shownName` was
    // not read to its end, in the command line's words (the file, and the
    // line of a bad token); false when it was.
    bool reportFailure(std::FILE* errors, const std::string& shownName) const;

    // How a token is shown in an error message: bytes that are not printable
    // ASCII as \xNN, at most MaxShown characters followed by "...".
    static constexpr std::size_t MaxShown = 40;

private:
    bool refill();
    void beginToken();
    // Ends the token under way: stores its value (ResetMark for a reset
    // token), or records the error and returns false when it is neither.
    bool endToken(Number& value);
    // The raw bytes of the token under way (at most MaxShown + 1 of them).
    std::string tokenBytes() const;

    std::FILE* file_;
    std::vector<char> block_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;

    std::uint64_t line_ = 1;
    bool inComment_ = false;
    bool inToken_ = false;
    bool tokenValid_ = false;
    std::uint32_t tokenValue_ = 0;
    std::uint64_t tokenLine_ = 0;
    std::size_t tokenStart_ = 0;  // where the token begins in the current block
    std::string carry_;           // its first bytes from earlier blocks

    std::optional<BadToken> badToken_;
    bool utf16_ = false;
    int readError_ = 0;
    std::uint64_t bytesRead_ = 0;
};

}  // namespace tavolix
