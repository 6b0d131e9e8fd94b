// Reads any bytes as a permanence, in blocks of any size, and checks the
// numbers, the resets and the first bad token against a plain reading of
// the same text.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "sim/PermanenceReader.h"

namespace {

// Cross-checks PermanenceReader against a second, simpler reading of the same bytes. The first
// input byte picks the block size and the batch size, and the rest is the text. The reader takes
// that text through a FILE in batches, while plainReading walks the whole string one character at
// a time. Both must agree on the numbers, on the refusal of UTF-16, and on whether and on which
// line a bad token stands; a difference aborts, which the fuzzer reports as a crash.
struct Reading {
    std::vector<tavolix::Number> numbers;
    std::optional<std::uint64_t> badLine;
    bool utf16 = false;
};

// A UTF-8 byte-order mark dropped and a UTF-16 one refused, then comments
// cut off line by line and the text split at the separators.
Reading plainReading(std::string text)
{
    Reading reading;
    if (text.starts_with("\xff\xfe") || text.starts_with("\xfe\xff")) {
        reading.utf16 = true;
        return reading;
    }
    if (text.starts_with("\xef\xbb\xbf")) {
        text.erase(0, 3);
    }
    std::uint64_t line = 1;
    std::string token;
    std::uint64_t tokenLine = 0;
    bool comment = false;
    // Ends the token gathered so far. An empty one, as between the comma and the blank of ", ",
    // counts for nothing. False means a bad token; the numbers before it stay in the reading.
    const auto finish = [&]() -> bool {
        if (token.empty()) {
            return true;
        }
        std::string lower = token;
        for (char& c : lower) {
            c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        }
        if (lower == "r" || lower == "reset") {
            reading.numbers.push_back(tavolix::PermanenceReader::ResetMark);
            token.clear();
            return true;
        }
        const bool digits = token.find_first_not_of("0123456789") == std::string::npos;
        const std::size_t first = token.find_first_not_of('0');
        // Leading zeros do not count: "007" becomes "7" and "000" becomes "0". With the digits and
        // the length tested first, std::stoi sees two digits at most and cannot throw.
        const std::string significant = first == std::string::npos ? "0" : token.substr(first);
        if (!digits || significant.size() > 2 || std::stoi(significant) > 36) {
            reading.badLine = tokenLine;
            return false;
        }
        reading.numbers.push_back(std::stoi(significant));
        token.clear();
        return true;
    };
    for (const char c : text) {
        if (comment) {
            if (c == '\n') {
                comment = false;
                ++line;
            }
            continue;
        }
        // A "#" ends the token before it as well as opening a comment, so "12#x" yields 12.
        if (c == ',' || c == ';' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '#') {
            if (!finish()) {
                return reading;
            }
            line += c == '\n' ? 1 : 0;
            comment = c == '#';
            continue;
        }
        if (token.empty()) {
            tokenLine = line;
        }
        token += c;
    }
    // The last token may have no separator after it. The result is not needed, as a bad token is
    // already noted in badLine.
    finish();
    return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::size_t blockSize = 1 + data[0] % 64;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    // fmemopen may refuse a size of zero, so an empty text is read from an empty temporary file.
    std::FILE* file = text.empty() ? std::tmpfile() : fmemopen(text.data(), text.size(), "rb");
    if (file == nullptr) {
        return 0;
    }
    tavolix::PermanenceReader reader(file, blockSize);
    std::vector<tavolix::Number> numbers;
    std::vector<tavolix::Number> batch(1 + data[0] % 7);
    while (const std::size_t n = reader.read(batch)) {
        numbers.insert(numbers.end(), batch.begin(), batch.begin() + static_cast<long>(n));
    }
    std::fclose(file);

    const Reading plain = plainReading(text);
    if (numbers != plain.numbers) {
        std::abort();
    }
    if (plain.utf16 != reader.utf16() || plain.badLine.has_value() != reader.badToken().has_value()) {
        std::abort();
    }
    // badToken() holds a value here: the check before has shown that both readings found a bad
    // token or neither did.
    if (plain.badLine && (*plain.badLine != reader.badToken()->line ||
                          reader.badToken()->text.size() > 4 * tavolix::PermanenceReader::MaxShown + 3)) {
        std::abort();
    }
    return 0;
}
