#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "sim/PermanenceReader.h"

namespace tavolix {
namespace {

struct ReadResult {
    std::vector<Number> numbers;
    std::optional<PermanenceReader::BadToken> bad;
};

// Reads a text through a memory stream, in blocks of the given size so that
// tokens and comments cross block borders.
ReadResult readText(const std::string& text, std::size_t blockSize, std::size_t batchSize = 3)
{
    std::FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
    if (text.empty()) {
        file = std::tmpfile();
    }
    PermanenceReader reader(file, blockSize);
    ReadResult result;
    std::vector<Number> batch(batchSize);
    while (const std::size_t n = reader.read(batch)) {
        result.numbers.insert(result.numbers.end(), batch.begin(), batch.begin() + static_cast<long>(n));
    }
    result.bad = reader.badToken();
    std::fclose(file);
    return result;
}

TEST(PermanenceReader, ReadsEverySeparatorAndComment)
{
    const std::string text =
        "12,13;16 18\t0\r\n"
        "# a whole line of comment, 99\n"
        "36,,, 7 # the rest: x y 40\n"
        "\n"
        "00,07,5#direct\n"
        "1";
    const std::vector<Number> expected{12, 13, 16, 18, 0, 36, 7, 0, 7, 5, 1};
    for (const std::size_t block : {1, 2, 3, 7, 64, 4096}) {
        const ReadResult r = readText(text, block);
        EXPECT_EQ(r.numbers, expected) << "block " << block;
        EXPECT_FALSE(r.bad.has_value());
    }
    EXPECT_TRUE(readText("", 16).numbers.empty());
    EXPECT_TRUE(readText(" \n# only a comment", 16).numbers.empty());
}

TEST(PermanenceReader, BadTokensWithTheirLine)
{
    struct Case {
        std::string text;
        std::uint64_t line;
        std::string shown;
        std::vector<Number> before;  // numbers read before the bad one
    };
    const std::string longToken(5000, '9');
    const Case cases[] = {
        {"1,2\n3,37,4", 2, "37", {1, 2, 3}},
        {"1\n\n-3", 3, "-3", {1}},
        {"5 +5", 1, "+5", {5}},
        {"7.0", 1, "7.0", {}},
        {"# 40\n1,x\n", 2, "x", {1}},
        {"12a", 1, "12a", {}},
        {std::string("1,\x01\xff", 4), 1, "\\x01\\xff", {1}},
        {"3\n" + longToken + "\n", 2, std::string(PermanenceReader::MaxShown, '9') + "...", {3}},
        {"0000000000000000000000000000000000000000000037", 1, "0000000000000000000000000000000000000000...", {}},
    };
    for (const Case& c : cases) {
        for (const std::size_t block : {1, 5, 4096}) {
            const ReadResult r = readText(c.text, block, 1 + block % 4);
            ASSERT_TRUE(r.bad.has_value()) << c.shown;
            EXPECT_EQ(r.bad->line, c.line) << c.shown;
            EXPECT_EQ(r.bad->text, c.shown) << "block " << block;
            EXPECT_EQ(r.numbers, c.before) << c.shown;
        }
    }
    // Leading zeros are still a number from 0 to 36.
    const ReadResult zeros = readText(std::string(3000, '0') + "36", 7);
    EXPECT_EQ(zeros.numbers, std::vector<Number>{36});
}

}  // namespace
}  // namespace tavolix
