// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "stats/EveningLimits.h"

namespace tavolix {
namespace {

// An evening coup by coup: the result after each coup, and where the limits
// end it (coup 0: they never do).
struct LimitCase {
    const char* name;
    EveningLimits limits;
    std::vector<Pieces> results;
    std::uint64_t endsAtCoup;
    std::optional<LimitReason> reason;
};

// The first coup after which the limits answer, as a player's evening asks.
std::pair<std::uint64_t, std::optional<LimitReason>> firstReached(const LimitCase& c)
{
    for (std::size_t i = 0; i < c.results.size(); ++i) {
        if (const auto reason = c.limits.reached(c.results[i], i + 1)) {
            return {i + 1, reason};
        }
    }
    return {0, std::nullopt};
}

TEST(EveningLimits, WhereAnEveningEnds)
{
    using enum LimitReason;
    // Stakes of 5 to 7 pieces, and a hit paying 36: a result climbs by 29 to
    // 31 in one coup.
    const LimitCase cases[] = {
        {"no limits", {}, {-7, -14, 15, -40, 200}, 0, std::nullopt},
        {"loss limit reached exactly", {12, {}, {}}, {-5, -12, -19}, 2, Loss},
        {"loss limit crossed", {10, {}, {}}, {-7, -9, -16}, 3, Loss},
        {"one piece short of each", {10, 20, {}}, {-9, 19, -9}, 0, std::nullopt},
        {"win target reached exactly", {{}, 24, {}}, {-5, 24}, 2, Target},
        {"win target crossed by a hit", {100, 20, {}}, {-6, -12, 18, 41}, 4, Target},
        {"a loss before the target counts", {10, 20, {}}, {-11, 25}, 1, Loss},
        {"coup limit on the last coup", {{}, {}, 3}, {-6, -12, -18}, 3, Coups},
        {"coup limit of one", {{}, {}, 1}, {0}, 1, Coups},
        {"loss limit and coup limit at once", {18, 50, 3}, {-6, -12, -18}, 3, Loss},
        {"win target and coup limit at once", {18, 20, 2}, {-6, 24}, 2, Target},
        {"back above the loss limit later", {10, {}, {}}, {-10, 20}, 1, Loss},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.limits.valid());
        const auto [coup, reason] = firstReached(c);
        EXPECT_EQ(coup, c.endsAtCoup);
        EXPECT_EQ(reason, c.reason);
    }
}

// What is left to each limit says "reached" (0 or less) exactly when the
// limit on its own is reached, and counts down in pieces or coups before.
TEST(EveningLimits, WhatIsLeftAgreesWithWhereALimitIsReached)
{
    const EveningLimits limits{57, 40, 12};
    EXPECT_EQ(limits.left(LimitReason::Loss, 0, 1), 57);
    EXPECT_EQ(limits.left(LimitReason::Loss, -20, 1), 37);
    EXPECT_EQ(limits.left(LimitReason::Target, 25, 1), 15);
    EXPECT_EQ(limits.left(LimitReason::Coups, 0, 10), 2);
    EXPECT_FALSE(EveningLimits{}.left(LimitReason::Loss, -1000, 1));
    EXPECT_FALSE((EveningLimits{57, {}, {}}.left(LimitReason::Coups, 0, 1000)));
    for (const LimitReason reason : {LimitReason::Loss, LimitReason::Target, LimitReason::Coups}) {
        EveningLimits alone;
        alone.lossLimit = reason == LimitReason::Loss ? limits.lossLimit : std::nullopt;
        alone.winTarget = reason == LimitReason::Target ? limits.winTarget : std::nullopt;
        alone.coupLimit = reason == LimitReason::Coups ? limits.coupLimit : std::nullopt;
        for (Pieces result = -70; result <= 70; ++result) {
            for (std::uint64_t coups = 1; coups <= 14; ++coups) {
                const std::optional<std::int64_t> left = limits.left(reason, result, coups);
                ASSERT_TRUE(left);
                EXPECT_EQ(*left <= 0, alone.reached(result, coups).has_value())
                    << static_cast<int>(reason) << " at result " << result << " after " << coups << " coups";
            }
        }
    }
}

TEST(EveningLimits, OnlyLimitsFromOneAreValid)
{
    EXPECT_TRUE((EveningLimits{1, 1, 1}.valid()));
    EXPECT_FALSE((EveningLimits{0, {}, {}}.valid()));
    EXPECT_FALSE((EveningLimits{{}, -5, {}}.valid()));
    EXPECT_FALSE((EveningLimits{{}, {}, 0}.valid()));
}

}  // namespace
}  // namespace tavolix
