#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavolix {

// The conversion of a typed text to a signed 32-bit integer, shared by the
// entry field and the start balance. Accepted: leading blanks (spaces only),
// an optional "+" or "-", then either decimal digits whose signed value fits
// in 32 bits, or one of the prefixes "$", "x", "X", "0x", "0X" followed by
// hexadecimal digits with at most eight significant ones (taken as 32 bits,
// signed, then negated for "-"). Nothing may follow the number.
class IntegerConversion {
public:
    static std::optional<std::int32_t> parse(std::string_view text);

    // "'<text>' ist kein gültiger Integerwert"
    static std::string notAnIntegerMessage(std::string_view text);

    // The text as typed (UTF-8), in apostrophes, followed by `rest`: how
    // every message about a typed text begins. A text of more than MaxQuoted
    // characters is cut there, marked with "…".
    static constexpr std::size_t MaxQuoted = 40;
    static std::string quoted(std::string_view text, std::string_view rest);
};

}  // namespace tavolix
