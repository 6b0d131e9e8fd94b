// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextDecoding.h"

#include <cstdint>
#include <cstring>

namespace tavolix {

namespace {

// Writes one code point as one to four UTF-8 bytes: 0xE9 becomes C3 A9. It does not check for
// surrogates, so callers replace those beforehand.
void append(std::string& out, std::uint32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

constexpr std::uint32_t Replacement = 0xFFFD;

// Expects the byte-order mark to be gone already. Broken input never stops the decoding; each part
// that cannot be read becomes a replacement character.
std::string fromUtf16(std::string_view bytes, bool littleEnd)
{
    std::string out;
    out.reserve(bytes.size());
    // Reads bytes i and i + 1, so both must exist; the callers test this before each call.
    const auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<std::uint32_t>(littleEnd ? a | (b << 8) : (a << 8) | b);
    };
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const std::uint32_t u = unit(i);
        // A high surrogate counts only together with a complete low one after it, hence the test
        // that byte i + 3 exists.
        if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size()) {
            const std::uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                // The extra step skips the low half.
                append(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        // A surrogate without its partner is replaced alone; the unit after it is still read in
        // the next round.
        append(out, u >= 0xD800 && u < 0xE000 ? Replacement : u);
    }
    if (i < bytes.size()) {
        append(out, Replacement);  // an odd byte at the end
    }
    return out;
}

// The characters 0x80-0x9F that Windows-1252 puts where Latin-1 has
// control characters (0 where it has none).
constexpr std::uint16_t Windows1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Has a result for every byte, so it cannot fail. Bytes from 0x80 up grow to two or three bytes,
// for which the reserve leaves some room.
std::string fromLatin1(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80 && c < 0xA0) {
            append(out, Windows1252[c - 0x80] != 0 ? Windows1252[c - 0x80] : Replacement);
        } else {
            append(out, c);
        }
    }
    return out;
}

// Works on decoded text, where a line end is a single byte. "\r\n" must give one "\n", as a second
// would look like a blank line, which begins a new session in a list.
std::string unifiedLineEnds(std::string&& text)
{
    if (text.find('\r') == std::string::npos) {
        return std::move(text);
    }
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            out += text[i];
        }
    }
    return out;
}

bool isUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        // ASCII eight bytes at a time.
        while (i + 8 <= bytes.size()) {
            // memcpy avoids an unaligned read. The mask tests the top bit of each byte, so the
            // machine's byte order does not matter.
            std::uint64_t eight = 0;
            std::memcpy(&eight, bytes.data() + i, 8);
            if ((eight & 0x8080808080808080ULL) != 0) {
                break;
            }
            i += 8;
        }
        if (i >= bytes.size()) {
            break;
        }
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t more = 0;
        std::uint32_t value = 0;
        // C0 and C1 could only begin overlong forms. Starting at C2 makes the smallest two-byte
        // value 0x80, so the range check below needs to cover only longer sequences.
        if (c >= 0xC2 && c < 0xE0) {
            more = 1;
            value = c & 0x1F;
        } else if (c >= 0xE0 && c < 0xF0) {
            more = 2;
            value = c & 0x0F;
        } else if (c >= 0xF0 && c < 0xF5) {
            more = 3;
            value = c & 0x07;
        } else {
            return false;
        }
        // i + more is the index of the sequence's last byte; the loop below reads up to it
        // unchecked.
        if (i + more >= bytes.size()) {
            return false;  // cut off at the end
        }
        for (std::size_t k = 1; k <= more; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            // Each further byte adds six bits: C3 A9 starts with 3 and becomes 3 * 64 + 0x29 =
            // 0xE9.
            value = (value << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode.
        if ((more == 2 && (value < 0x800 || (value >= 0xD800 && value < 0xE000))) ||
            (more == 3 && (value < 0x10000 || value > 0x10FFFF))) {
            return false;
        }
        i += more + 1;
    }
    return true;
}

}  // namespace

// A UTF-16 mark settles the encoding, but a UTF-8 mark is merely removed: the rest must still pass
// isUtf8, or it is read as Latin-1.
std::string TextDecoding::toUtf8(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    } else if (bytes.starts_with("\xFF\xFE")) {
        return unifiedLineEnds(fromUtf16(bytes.substr(2), true));
    } else if (bytes.starts_with("\xFE\xFF")) {
        return unifiedLineEnds(fromUtf16(bytes.substr(2), false));
    }
    // UTF-8 has to be tried first, because fromLatin1 accepts any bytes and would turn a UTF-8 "é"
    // into two characters.
    return unifiedLineEnds(isUtf8(bytes) ? std::string(bytes) : fromLatin1(bytes));
}

// Counts the bytes that are not continuation bytes, so "é" with its two bytes counts once. The
// text is not validated here.
std::size_t TextDecoding::characters(std::string_view utf8)
{
    std::size_t count = 0;
    for (const char c : utf8) {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

}  // namespace tavolix
