// SPDX-License-Identifier: GPL-3.0-or-later
// `tavolix-sim --figures --json` gives every chance in full: the text of
// each reads back as the very double the figures hold, a tiny one included,
// and a simulated chance that no simulated span reached is its resolution,
// marked as a bound.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "sim/FiguresReport.h"
#include "stats/SpanFigures.h"

namespace tavolix {
namespace {

// The number after `"key":` in the object that follows `"figure":`.
double field(const std::string& json, const std::string& figure, const std::string& key)
{
    const std::size_t object = json.find('"' + figure + "\":{");
    EXPECT_NE(object, std::string::npos) << figure;
    const std::size_t at = json.find('"' + key + "\":", object);
    EXPECT_NE(at, std::string::npos) << figure << '.' << key;
    return std::strtod(json.c_str() + at + key.size() + 3, nullptr);
}

TEST(FiguresReport, JsonGivesEveryChanceInFull)
{
    // 37 coups, number 17 in 21 of them: chances far below 1e-6.
    std::vector<Number> numbers;
    for (int i = 0; i < 37; ++i) {
        numbers.push_back(i < 21 ? 17 : static_cast<Number>(i - 20));
    }
    const SpanFigures f = SpanFigures::of(numbers, 37);
    const std::string json = FiguresReport::json(f);
    EXPECT_GT(f.hottest.p, 0.0);
    EXPECT_EQ(field(json, "hottest", "p"), f.hottest.p);
    EXPECT_EQ(field(json, "hottest", "expected"), f.hottest.expected);
    EXPECT_NE(json.find("\"p_below\":false"), std::string::npos);
    EXPECT_EQ(field(json, "chi_square", "value"), f.chiSquare.value);
    EXPECT_EQ(field(json, "chi_square", "p"), f.chiSquare.p);
    EXPECT_EQ(field(json, "distinct", "p"), f.distinct.p);
    EXPECT_EQ(field(json, "longest_gap", "p_any"), f.longestGap.pAny);
    EXPECT_EQ(field(json, "red", "p_run"), f.runs[0].p);
    EXPECT_EQ(json.find("\"p\":0,"), std::string::npos);
}

TEST(FiguresReport, SimulatedChanceBelowItsResolution)
{
    // 1,200 coups, number 5 in every fourth: no simulated span comes close.
    std::vector<Number> numbers;
    for (int i = 0; i < 1200; ++i) {
        numbers.push_back(i % 4 == 0 ? 5 : static_cast<Number>(1 + i % 36));
    }
    const std::string json = FiguresReport::json(SpanFigures::of(numbers, SpanFigures::WholeEvening));
    EXPECT_EQ(field(json, "hottest", "p"), 1.0 / SpanFigures::HottestDraws);
    EXPECT_NE(json.find("\"p_below\":true,\"simulated\":20000"), std::string::npos) << json;
}

}  // namespace
}  // namespace tavolix
