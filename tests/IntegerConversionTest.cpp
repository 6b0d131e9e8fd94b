/*
 * Checks how typed text becomes a 32-bit integer and what message is shown when it does not.
 * Parsing gives an empty optional for refused text, so zero stays a valid result, and the message
 * is built from the text alone, independently of parsing.
 */
#include <gtest/gtest.h>

#include "core/IntegerConversion.h"

namespace tavolix {
namespace {

struct Accepted {
    const char* text;
    std::int32_t value;
};

TEST(IntegerConversion, AcceptsDecimalAndHexadecimalForms)
{
    // Leading spaces and one sign may come before decimal digits or a hexadecimal prefix. Leading
    // zeros do not mean octal: 0000000000036 is 36, not 30. Hexadecimal digits fill the 32 bits as
    // a pattern, so $FFFFFFFF is -1, and negating $80000000 wraps back to INT32_MIN.
    const Accepted cases[] = {
        {"7", 7},           {"07", 7},          {"+7", 7},           {"   7", 7},
        {"00", 0},          {"-0", 0},          {"-3", -3},          {"  -12", -12},
        {"2147483647", 2147483647},             {"-2147483648", INT32_MIN},
        {"0000000000036", 36},                  {"$A", 10},          {"x10", 16},
        {"X1f", 31},        {"0x24", 36},       {"0XfF", 255},       {"-$A", -10},
        {"+x10", 16},       {"$FFFFFFFF", -1},  {"$7FFFFFFF", INT32_MAX},
        {"$80000000", INT32_MIN},               {"-$80000000", INT32_MIN},
        {"$000000001", 1},  // leading zeros are not significant digits
    };
    for (const auto& c : cases) {
        const auto value = IntegerConversion::parse(c.text);
        ASSERT_TRUE(value.has_value()) << "'" << c.text << "'";
        EXPECT_EQ(*value, c.value) << "'" << c.text << "'";
    }
}

TEST(IntegerConversion, RejectsEverythingElse)
{
    // Spaces are taken only in front, not behind, nor after a sign or prefix. 2147483648 is
    // refused in decimal although the same value is accepted as $80000000, and $123456789 has nine
    // significant digits where eight fit. A digit outside ASCII is no digit here.
    const char* const cases[] = {
        "",         " ",          "7 ",        "+",          "-",          "sieben",     "7.0",
        "2147483648", "-2147483649", "99999999999999999999", "$",      "0x",         "x",
        "$G",       "$123456789", "\t7",       "7\n",        "- 7",        "+-7",        "1e3",
        "0x-1",     "$ 1",        "07a",       "١",
    };
    for (const char* text : cases) {
        EXPECT_FALSE(IntegerConversion::parse(text).has_value()) << "'" << text << "'";
    }
}

TEST(IntegerConversion, MessageQuotesTheTextAsTyped)
{
    EXPECT_EQ(IntegerConversion::notAnIntegerMessage("abc"), "'abc' ist kein gültiger Integerwert");
    EXPECT_EQ(IntegerConversion::notAnIntegerMessage(""), "'' ist kein gültiger Integerwert");
    EXPECT_EQ(IntegerConversion::notAnIntegerMessage("7 "), "'7 ' ist kein gültiger Integerwert");
}

// A pasted page of text is quoted by its first 40 characters only, never
// cutting a character in two.
TEST(IntegerConversion, MessageQuotesAtMostFortyCharacters)
{
    const std::string forty(40, 'x');
    const std::string umlauts = "\u00e4\u00f6\u00fc";  // two bytes each
    // The limit counts characters, not bytes: 39 letters and one umlaut are 40 characters in 41
    // bytes. In the last case the x takes three of the stray bytes with it and 39 groups of four
    // follow, 160 bytes in all.
    const struct {
        std::string text;
        std::string quoted;
    } cases[] = {
        {forty, forty},
        {forty + "y", forty + "\u2026"},
        {std::string(32000, '7'), std::string(40, '7') + "\u2026"},
        {std::string(39, 'x') + umlauts, std::string(39, 'x') + "\u00e4\u2026"},
        // Not UTF-8: a character takes four bytes at most.
        {"x" + std::string(32000, '\x80'), "x\x80\x80\x80" + std::string(39 * 4, '\x80') + "\u2026"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IntegerConversion::notAnIntegerMessage(c.text), "'" + c.quoted + "' ist kein gültiger Integerwert");
    }
}

}  // namespace
}  // namespace tavolix
