#include "IntegerConversion.h"

namespace tavolix {

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::optional<std::int32_t> IntegerConversion::parse(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    bool hex = false;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }

    if (i == text.size()) {
        return std::nullopt;  // no digits
    }

    if (hex) {
        std::uint32_t bits = 0;
        int significant = 0;
        for (; i < text.size(); ++i) {
            const int d = hexDigit(text[i]);
            if (d < 0) {
                return std::nullopt;
            }
            if (significant > 0 || d != 0) {
                if (++significant > 8) {
                    return std::nullopt;
                }
            }
            bits = (bits << 4) | static_cast<std::uint32_t>(d);
        }
        if (negative) {
            bits = 0U - bits;  // two's complement negation, defined for every value
        }
        return static_cast<std::int32_t>(bits);
    }

    // Decimal: the magnitude may reach 2^31 only with a minus sign.
    const std::uint64_t limit = negative ? 2147483648ULL : 2147483647ULL;
    std::uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    if (negative) {
        return static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
    }
    return static_cast<std::int32_t>(magnitude);
}

std::string IntegerConversion::quoted(std::string_view text, std::string_view rest)
{
    // At most MaxQuoted characters (not bytes: a character of UTF-8 is never
    // cut), so that a pasted page of text still gives a box that fits the
    // screen.
    std::size_t characters = 0;
    std::size_t end = 0;
    while (end < text.size() && characters < MaxQuoted) {
        ++end;
        // The continuation bytes of the character: three at most, even in a
        // text that is not UTF-8.
        for (int k = 0; k < 3 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80; ++k) {
            ++end;
        }
        ++characters;
    }
    std::string message = "'";
    message += text.substr(0, end);
    if (end < text.size()) {
        message += "\u2026";
    }
    message += "'";
    message += rest;
    return message;
}

std::string IntegerConversion::notAnIntegerMessage(std::string_view text)
{
    return quoted(text, " ist kein gültiger Integerwert");
}

}  // namespace tavolix
