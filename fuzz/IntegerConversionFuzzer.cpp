// Checks the integer conversion of the entry field against a second, plain
// implementation of the same rules, on any text.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/IntegerConversion.h"

namespace {

// The rules, written out the long way: blanks, sign, then a decimal number
// that fits in 32 bits with its sign, or $/x/X/0x/0X and at most eight
// significant hexadecimal digits; nothing after it.
std::optional<std::int32_t> plainConversion(const std::string& text)
{
    std::string rest = text;
    while (!rest.empty() && rest.front() == ' ') {
        rest.erase(0, 1);
    }
    bool minus = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        minus = rest.front() == '-';
        rest.erase(0, 1);
    }
    bool hex = false;
    if (rest.rfind("0x", 0) == 0 || rest.rfind("0X", 0) == 0) {
        hex = true;
        rest.erase(0, 2);
    } else if (!rest.empty() && (rest.front() == '$' || rest.front() == 'x' || rest.front() == 'X')) {
        hex = true;
        rest.erase(0, 1);
    }
    if (rest.empty()) {
        return std::nullopt;
    }
    const std::string digits = hex ? "0123456789abcdefABCDEF" : "0123456789";
    if (rest.find_first_not_of(digits) != std::string::npos) {
        return std::nullopt;
    }
    const std::size_t firstSignificant = rest.find_first_not_of('0');
    const std::string significant = firstSignificant == std::string::npos ? "" : rest.substr(firstSignificant);
    if (hex) {
        if (significant.size() > 8) {
            return std::nullopt;
        }
        const unsigned long long bits = significant.empty() ? 0 : std::strtoull(significant.c_str(), nullptr, 16);
        const long long asSigned = bits >= 0x80000000ULL ? static_cast<long long>(bits) - 0x100000000LL
                                                         : static_cast<long long>(bits);
        long long value = minus ? -asSigned : asSigned;
        if (value == 2147483648LL) {
            value = -2147483648LL;  // -$80000000 wraps round to itself
        }
        return static_cast<std::int32_t>(value);
    }
    if (significant.size() > 10) {
        return std::nullopt;
    }
    const long long magnitude = significant.empty() ? 0 : std::stoll(significant);
    const long long value = minus ? -magnitude : magnitude;
    if (value < -2147483648LL || value > 2147483647LL) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> engine = tavolix::IntegerConversion::parse(text);
    const std::optional<std::int32_t> plain = plainConversion(text);
    if (engine != plain) {
        std::abort();
    }
    return 0;
}
