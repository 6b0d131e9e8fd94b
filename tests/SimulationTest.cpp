/*
 * Holds the simulator's random numbers, session runs and statistics against probability theory and
 * hand-worked figures. The random tests use fixed seeds, and their limits are a few standard
 * errors or a high quantile, so a failure points to changed behaviour rather than bad luck.
 * RandomRun plays sessions into SessionStatistics totals and a NetDistribution of the nets, which
 * RunReport turns into text. The small tests feed those two collectors directly. Splitting the
 * work over threads or partial distributions must leave the results unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "sim/RandomRun.h"
#include "sim/RunReport.h"
#include "sim/WheelRandom.h"
#include "stats/TwoThirdsFigure.h"

namespace tavolix {
namespace {

TEST(WheelRandom, EveryNumberEquallyLikely)
{
    // Chi-square over the 37 numbers; 36 degrees of freedom, the 99.9 %
    // quantile is 67.99.
    WheelRandom wheel(12345, 0);
    constexpr int Draws = 3700000;
    std::array<int, WheelNumbers> seen{};
    for (int i = 0; i < Draws; ++i) {
        const Number n = wheel.next();
        ASSERT_TRUE(isWheelNumber(n)) << n;
        ++seen[static_cast<std::size_t>(n)];
    }
    // 100,000 per number; one seen 100,500 times would add 500 * 500 / 100,000 = 2.5 to the sum.
    const double expected = Draws / 37.0;
    double chiSquare = 0;
    for (const int count : seen) {
        chiSquare += (count - expected) * (count - expected) / expected;
    }
    EXPECT_LT(chiSquare, 67.99);

    WheelRandom same(12345, 0);
    WheelRandom otherSession(12345, 1);
    WheelRandom otherSeed(12346, 0);
    int differentSession = 0;
    int differentSeed = 0;
    // The reference stream: `same` must follow it draw for draw, while another session or seed
    // must give another stream.
    WheelRandom again(12345, 0);
    for (int i = 0; i < 100; ++i) {
        const Number n = again.next();
        EXPECT_EQ(same.next(), n);
        differentSession += otherSession.next() != n ? 1 : 0;
        differentSeed += otherSeed.next() != n ? 1 : 0;
    }
    // Unrelated streams still agree on about one draw in 37, so some 97 of 100 should differ; 80
    // leaves room for chance.
    EXPECT_GT(differentSession, 80);
    EXPECT_GT(differentSeed, 80);
}

// Over ten million fair coups the system cannot beat the house: the realised
// edge and the hit rate of every bet size agree with the theory within four
// standard errors.
TEST(RandomRun, TenMillionCoupsMatchTheTheory)
{
    RandomRun::Options options;
    options.coups = 10'000'000;
    options.seed = 2026;
    const RandomRun::Result result = RandomRun::run(options);
    const SessionStatistics& s = result.totals;
    ASSERT_EQ(s.coups(), options.coups);

    // A hit returns 36 pieces and the stake is fixed, so only the hit varies. For k = 5, p is
    // 0.135 and the variance about 151.5.
    double varianceOfNet = 0;  // per bet of k pieces: 36^2 p (1 - p), p = k / 37
    for (int k = 5; k <= 7; ++k) {
        const auto& size = s.bySize(k);
        // Enough bets to make the check sharp: at 100,000 bets of five, four standard errors are
        // about 0.0043.
        ASSERT_GT(size.bets, 100000U) << k;
        const double p = k / 37.0;
        const double rate = static_cast<double>(size.hits) / static_cast<double>(size.bets);
        const double se = std::sqrt(p * (1 - p) / static_cast<double>(size.bets));
        EXPECT_NEAR(rate, p, 4 * se) << "bets on " << k << " numbers";
        varianceOfNet += static_cast<double>(size.bets) * 36.0 * 36.0 * p * (1 - p);
    }
    // The variance sum starts at five numbers, so a smaller bet would be missing from it.
    EXPECT_EQ(s.bySize(1).bets + s.bySize(2).bets + s.bySize(3).bets + s.bySize(4).bets, 0U);
    // The variances of the bets add up; the root is the spread of the total net, and dividing by
    // the stake turns it into the spread of the edge.
    const double se = std::sqrt(varianceOfNet) / static_cast<double>(s.piecesStaked());
    // A bet of k pieces gets back 36 * k / 37 on average, so it loses 1/37 of its stake whatever
    // its size.
    EXPECT_NEAR(s.edge(), 1.0 / 37.0, 4 * se);
    EXPECT_EQ(s.piecesWon(), static_cast<Pieces>(36 * s.hits()));
    // The totals hold exactly options.coups coups, so this run is a single session and both
    // results describe the same play.
    EXPECT_EQ(result.firstSession.balance(), options.startBalance + s.net());
}

TEST(RandomRun, SameResultsOnAnyNumberOfThreads)
{
    RandomRun::Options options;
    options.coups = 500;
    options.sessions = 3000;
    options.seed = 99;
    std::string reports[3];
    for (unsigned threads : {1U, 2U, 5U}) {
        options.threads = threads;
        const RandomRun::Result result = RandomRun::run(options);
        // The arguments that don't come from the run are the same each time, so differing texts
        // point to the totals or the distribution.
        const RunReport report{result.totals, options.sessions, options.startBalance, {}, result.distribution, 0.0};
        reports[threads == 1 ? 0 : threads == 2 ? 1 : 2] = report.json(false);
    }
    EXPECT_EQ(reports[0], reports[1]);
    EXPECT_EQ(reports[0], reports[2]);
    EXPECT_NE(reports[0].find("\"sessions\":3000"), std::string::npos);

    // A different seed must change the text; otherwise the equal reports above would prove
    // nothing.
    options.seed = 100;
    const RandomRun::Result other = RandomRun::run(options);
    EXPECT_NE(RunReport({other.totals, options.sessions, options.startBalance, {}, other.distribution, 0.0}).json(false),
              reports[0]);
}

TEST(RandomRun, SessionsStartFromTheStartBalance)
{
    RandomRun::Options options;
    options.coups = 2000;
    options.sessions = 200;
    options.startBalance = 50;
    const RandomRun::Result result = RandomRun::run(options);
    const NetDistribution& d = result.distribution;
    EXPECT_EQ(d.count(), 200U);
    EXPECT_EQ(result.totals.coups(), 400000U);
    // The mean times the number of sessions gives back the sum of their nets; the tolerance covers
    // the rounding of the division.
    EXPECT_NEAR(d.mean() * 200, static_cast<double>(result.totals.net()), 1e-6);
    EXPECT_GT(d.shareRuined(), 0.0);  // 50 pieces do not last 2000 coups every time
    EXPECT_LE(d.min(), d.percentile(5));
    EXPECT_LE(d.percentile(95), d.max());
    // The first session alone, played again, gives the same figures.
    const SessionStatistics first = RandomRun::playSession(options, 0, nullptr);
    // Session 0 depends on the options and its index, not on the other sessions played in the same
    // run.
    EXPECT_EQ(first.net(), result.firstSession.net());
    EXPECT_EQ(first.balance(), 50 + first.net());
}

TEST(SessionStatistics, DrawdownStreakAndSizes)
{
    SessionStatistics s(100);
    struct Step {
        std::int32_t stake, win;
        Pieces balance;
    };
    // Each balance is the one before, less the stake, plus the win: 89 - 7 + 36 = 118. A changed
    // row shifts the balances after it.
    const Step steps[] = {
        {0, 0, 100}, {5, 0, 95}, {6, 0, 89}, {7, 36, 118}, {5, 0, 113},
        {6, 0, 107}, {0, 0, 107}, {7, 0, 100}, {5, 0, 95}, {5, 36, 126},
    };
    for (const Step& step : steps) {
        s.record({1, step.stake, step.win}, step.balance);
    }
    EXPECT_EQ(s.coups(), 10U);
    // The two coups with stake 0 count as coups but not as bets.
    EXPECT_EQ(s.bets(), 8U);
    EXPECT_EQ(s.hits(), 2U);
    EXPECT_EQ(s.piecesStaked(), 46);
    EXPECT_EQ(s.piecesWon(), 72);
    EXPECT_EQ(s.net(), 26);
    EXPECT_EQ(s.maxDrawdown(), 23);          // 118 down to 95
    EXPECT_EQ(s.longestLosingStreak(), 4U);  // 5, 6, 7 and 5 pieces lost in a row (a coup without a bet between)
    // The lowest balance comes before the peak of 118, so it is not the bottom of the largest
    // drawdown, which is 95.
    EXPECT_EQ(s.lowestBalance(), 89);
    EXPECT_EQ(s.bySize(5).bets, 4U);
    EXPECT_EQ(s.bySize(5).hits, 1U);
    EXPECT_EQ(s.bySize(7).hits, 1U);
    // The edge is the house's, so a player who is 26 pieces ahead on 46 staked makes it negative.
    EXPECT_NEAR(s.edge(), -26.0 / 46.0, 1e-12);
}

TEST(NetDistribution, ExactFiguresOfASmallSet)
{
    NetDistribution d;
    const Pieces values[] = {-10, 5, 0, 20, -3, 5, 7, -100, 40, 5};
    for (const Pieces v : values) {
        // The second argument marks a ruined session; here just -100 qualifies, which gives the
        // share of 0.1 below.
        d.add(v, v < -50);
    }
    EXPECT_EQ(d.count(), 10U);
    EXPECT_DOUBLE_EQ(d.mean(), -3.1);
    // The sample deviation, with n - 1: the squared distances from the mean sum to 12136.9, and
    // the root of 12136.9 / 9 is 36.7225. Dividing by 10 would give 34.84.
    EXPECT_NEAR(d.stdev(), 36.722533, 1e-5);
    EXPECT_EQ(d.min(), -100);
    EXPECT_EQ(d.max(), 40);
    // The rank is the percentage of the count, rounded up: 5 % of 10 is 0.5, so rank 1; 25 % is
    // 2.5, so rank 3.
    EXPECT_EQ(d.percentile(5), -100);  // rank 1
    EXPECT_EQ(d.percentile(25), -3);   // rank 3 of -100 -10 -3 0 5 5 5 7 20 40
    EXPECT_EQ(d.percentile(50), 5);    // rank 5
    EXPECT_EQ(d.percentile(75), 7);    // rank 8
    EXPECT_EQ(d.percentile(95), 40);   // rank 10
    EXPECT_EQ(d.bucketWidth(), 1U);
    // Six values are above zero; the 0 itself is not ahead.
    EXPECT_DOUBLE_EQ(d.shareAhead(), 0.6);
    EXPECT_DOUBLE_EQ(d.shareRuined(), 0.1);
}

TEST(NetDistribution, BoundedAndIndependentOfHowItWasSplit)
{
    // More different values than buckets: the buckets widen, and whichever
    // way the values are split and merged, the figures come out the same.
    std::mt19937_64 random(5);
    // The standard leaves the algorithm of this distribution to the library, so the checks compare
    // figures of the same values instead of constants.
    std::normal_distribution<double> net(0.0, 100000.0);
    std::vector<Pieces> values(300000);
    for (Pieces& v : values) {
        v = static_cast<Pieces>(net(random));
    }
    NetDistribution whole;
    for (const Pieces v : values) {
        whole.add(v, v < 0);
    }
    EXPECT_GT(whole.bucketWidth(), 1U);

    NetDistribution a, b, c;
    // Three parts of 100,000 values: every third one, the rest of the first half and the rest of
    // the second half.
    for (std::size_t i = 0; i < values.size(); ++i) {
        (i % 3 == 0 ? a : i < values.size() / 2 ? b : c).add(values[i], values[i] < 0);
    }
    NetDistribution merged;
    merged.merge(c);
    merged.merge(a);
    merged.merge(b);
    EXPECT_EQ(merged.bucketWidth(), whole.bucketWidth());
    for (const double p : {5.0, 25.0, 50.0, 75.0, 95.0}) {
        EXPECT_EQ(merged.percentile(p), whole.percentile(p)) << p;
    }
    // Compared exactly, not nearly: the accumulated sums must not depend on the order of adding,
    // as rounded floating-point sums could.
    EXPECT_EQ(merged.mean(), whole.mean());
    EXPECT_EQ(merged.stdev(), whole.stdev());
    // Within a bucket of the truth.
    std::sort(values.begin(), values.end());
    // Rank 150,000 of 300,000 counted from one, the rank that percentile(50) uses, is index
    // 149,999.
    const auto truth = values[values.size() / 2 - 1];
    EXPECT_LE(std::llabs(whole.percentile(50) - truth), static_cast<long long>(whole.bucketWidth()));
}

}  // namespace
}  // namespace tavolix

namespace tavolix {
namespace {

TEST(TwoThirdsFigure, CountsTheLast37Results)
{
    // 37 * (1 - (36/37)^37): each number stays away from 37 coups with a probability of about
    // 0.363.
    EXPECT_NEAR(TwoThirdsFigure::expectedDifferent(), 23.57, 0.01);

    const TwoThirdsFigure none = TwoThirdsFigure::of({});
    EXPECT_EQ(none.coups, 0U);
    EXPECT_EQ(none.different, 0U);
    EXPECT_EQ(none.missing.size(), 37U);

    // 40 results: the first three fall out of the window.
    std::vector<Number> results{36, 35, 34};
    for (int i = 0; i < 37; ++i) {
        results.push_back(i % 10);  // 0 to 9, repeated
    }
    const TwoThirdsFigure figure = TwoThirdsFigure::of(results);
    EXPECT_EQ(figure.coups, 37U);
    EXPECT_EQ(figure.different, 10U);
    ASSERT_EQ(figure.missing.size(), 27U);
    EXPECT_EQ(figure.missing.front(), 10);
    // 34, 35 and 36 came up only before the window. Had they been counted, 33 would be the last
    // missing number and 24 would be missing.
    EXPECT_EQ(figure.missing.back(), 36);
}

}  // namespace
}  // namespace tavolix
