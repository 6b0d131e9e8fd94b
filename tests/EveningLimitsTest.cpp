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

TEST(EveningLimits, OnlyLimitsFromOneAreValid)
{
    EXPECT_TRUE((EveningLimits{1, 1, 1}.valid()));
    EXPECT_FALSE((EveningLimits{0, {}, {}}.valid()));
    EXPECT_FALSE((EveningLimits{{}, -5, {}}.valid()));
    EXPECT_FALSE((EveningLimits{{}, {}, 0}.valid()));
}

}  // namespace
}  // namespace tavolix
