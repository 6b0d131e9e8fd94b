// SPDX-License-Identifier: GPL-3.0-or-later
// One evening, every view of its figures: the journal's list and summary,
// the simulator's replay of the evening, the statistics window's model and
// a simulation of its numbers agree; and the one rule of limits reached.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

#include "journal/EveningJournal.h"
#include "journal/EveningReplay.h"
#include "journal/PermanenceExport.h"
#include "journal/tests/JournalTestSupport.h"
#include "sim/Backtest.h"
#include "sim/EveningCsvWriter.h"
#include "sim/EveningRun.h"
#include "stats/EveningAccount.h"
#include "stats/EveningStatistics.h"
#include "stats/LimitsReached.h"
#include "platform/Utf8Path.h"

namespace tavolix {
namespace {

using Reached = LimitsReached::Reached;

struct LimitCase {
    const char* name;
    EveningLimits limits;
    std::vector<Pieces> results;  // after coup 1, 2, ...
    std::optional<Reached> first;
    struct {
        std::optional<std::uint64_t> loss, target, coups;
    } at;  // each limit on its own
};

TEST(LimitsReachedTest, FirstLimitAndEachLimitOnItsOwn)
{
    const std::vector<LimitCase> cases = {
        {"none set", {}, {-50, 50}, std::nullopt, {}},
        {"none reached", {10, 10, 5}, {-9, 9, 0}, std::nullopt, {}},
        {"loss at its bound", {10, {}, {}}, {-3, -10, 5}, Reached{LimitReason::Loss, 2}, {2, {}, {}}},
        {"target after the loss limit", {10, 5, {}}, {-10, 6}, Reached{LimitReason::Loss, 1}, {1, 2, {}}},
        {"loss after the target", {10, 5, {}}, {5, -20}, Reached{LimitReason::Target, 1}, {2, 1, {}}},
        {"loss and coups at once: the loss", {2, {}, 2}, {0, -2}, Reached{LimitReason::Loss, 2}, {2, {}, 2}},
        {"target and coups at once: the target", {{}, 2, 1}, {3}, Reached{LimitReason::Target, 1}, {{}, 1, 1}},
        {"coups", {100, 100, 3}, {1, 2, 3, 4}, Reached{LimitReason::Coups, 3}, {{}, {}, 3}},
        {"back above the loss limit stays reached", {5, {}, {}}, {-5, 0}, Reached{LimitReason::Loss, 1}, {1, {}, {}}},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        LimitsReached reached(c.limits);
        std::optional<std::uint64_t> firstAnswer;  // the first coup at which the whole rule answers
        std::optional<LimitReason> firstReason;
        for (std::size_t i = 0; i < c.results.size(); ++i) {
            reached.follow(c.results[i], i + 1);
            if (!firstAnswer) {
                if ((firstReason = c.limits.reached(c.results[i], i + 1))) {
                    firstAnswer = i + 1;
                }
            }
        }
        EXPECT_EQ(reached.first(), c.first);
        EXPECT_EQ(reached.at(LimitReason::Loss), c.at.loss);
        EXPECT_EQ(reached.at(LimitReason::Target), c.at.target);
        EXPECT_EQ(reached.at(LimitReason::Coups), c.at.coups);
        // The same coup and limit as where a simulated evening ends.
        EXPECT_EQ(firstAnswer, c.first ? std::optional(c.first->coup) : std::nullopt);
        EXPECT_EQ(firstReason, c.first ? std::optional(c.first->reason) : std::nullopt);
    }
}

TEST(LimitsReachedTest, CoupsTakenBackCountNoMore)
{
    LimitsReached reached({10, 5, {}});
    EXPECT_EQ(reached.follow(-4, 1), std::nullopt);
    EXPECT_EQ(reached.follow(-12, 2), LimitReason::Loss);
    EXPECT_EQ(reached.follow(-12, 3), std::nullopt);  // told once
    reached.takeBack(1);
    EXPECT_EQ(reached.first(), std::nullopt);
    EXPECT_EQ(reached.follow(8, 2), LimitReason::Target);
    EXPECT_EQ(reached.first(), (Reached{LimitReason::Target, 2}));
    reached.takeBack(2);
    EXPECT_EQ(reached.first(), (Reached{LimitReason::Target, 2}));
}

class EveningFiguresTest : public test::TempFolderTest { };

// Numbers, undos of a number, of a start balance and of a "Reset", two
// resets, and a start balance that stands: 17 standing coups, as the
// numbers of tests/data/two_series.csv with a "Reset" between its series.
constexpr const char* Actions[] = {"1", "2", "17", "U", "3", "4", "5", "7", "3", "8", "S=300", "U", "R", "R", "U", "1",
    "2", "3", "4", "5", "S=500", "1", "6", "7", "8", "36", "U"};

std::int64_t recordEvening(EveningJournal& journal, const EveningLimits& limits)
{
    const std::int64_t id = journal.begin(1000, limits, 1700000000000);
    std::int64_t at = 1700000000000;
    for (const std::string action : Actions) {
        at += 1000;
        if (action == "R") {
            journal.append(id, JournalAction::reset(at));
        } else if (action == "U") {
            journal.append(id, JournalAction::undo(at));
        } else if (action.starts_with("S=")) {
            journal.append(id, JournalAction::startBalance(action.substr(2), at));
        } else {
            journal.append(id, JournalAction::numberPlayed(std::stoi(action), at));
        }
    }
    journal.end(id, at + 1000);
    return id;
}

// The evening's numbers, with an "R" for each "Reset", played by the
// simulator from a file, as one evening or cut with `length`; `rows` gets
// a row per evening.
Backtest simulate(const std::filesystem::path& file, const EveningLimits& limits, std::optional<std::uint64_t> length,
    EveningCsvWriter* rows = nullptr)
{
    Backtest backtest({1000, limits, length, rows, nullptr});
    EXPECT_TRUE(backtest.playFile(Utf8Path::text(file), nullptr, stderr));
    backtest.finish();
    return backtest;
}

// The first row an EveningCsvWriter wrote to `out`.
std::string firstRow(std::FILE* out)
{
    std::rewind(out);
    char line[256] = {};
    EXPECT_NE(std::fgets(line, sizeof line, out), nullptr);
    return line;
}

TEST_F(EveningFiguresTest, EveryViewShowsTheSameFigures)
{
    EveningJournal::Opened opened = EveningJournal::open(folder());
    ASSERT_TRUE(opened.journal) << opened.error;
    EveningJournal& journal = *opened.journal;
    const EveningLimits limits{100, 30, 12};
    const std::int64_t id = recordEvening(journal, limits);

    const std::optional<EveningSummary> summary = journal.summary(id);
    ASSERT_TRUE(summary);
    const EveningFigures& figures = summary->figures;
    EXPECT_EQ(figures.coups, 17U);
    EXPECT_EQ(figures.bets, 6U);
    EXPECT_EQ(figures.hits, 2U);
    EXPECT_EQ(figures.piecesStaked, 34);
    EXPECT_EQ(figures.piecesWon, 72);
    EXPECT_EQ(figures.net, 38);
    EXPECT_EQ(figures.finalBalance,
        538);  // the new start balance plus the net result
    EXPECT_EQ(figures.limit, LimitReason::Coups);
    EXPECT_EQ(figures.limitCoup, 12U);

    const std::vector<EveningSummary> list = journal.list();
    ASSERT_EQ(list.size(), 1U);
    EXPECT_EQ(list[0].figures, figures);

    const std::vector<JournalAction> actions = journal.actions(id);
    const EveningRun run(actions, 1000, nullptr, limits);
    EXPECT_EQ(run.figures(), figures);
    EXPECT_EQ(run.skipped(), 0U);

    // The statistics window follows the evening action by action, undos
    // included; its figures know no limits.
    GameSession session;
    session.startUp(1000);
    EveningStatistics statistics;
    for (const JournalAction& action : actions) {
        ASSERT_TRUE(test::play(session, action));
        statistics.follow(session);
    }
    EveningFigures withoutLimit = figures;
    withoutLimit.limit.reset();
    withoutLimit.limitCoup = 0;
    EXPECT_EQ(statistics.evening(), withoutLimit);
    EXPECT_EQ(statistics.figures().maxDrawdown(), figures.maxDrawdown);

    // The simulator over the evening's numbers: the same coups; the final
    // balance differs, as a file holds no start balance.
    const std::filesystem::path file = root_ / "evening.txt";
    std::ofstream(file) << PermanenceExport::text(*journal.info(id), actions);
    const Backtest whole = simulate(file, {}, std::nullopt);
    const EveningFigures simulated = EveningTally::figuresOf(whole.statistics(), 1000, EveningEnd::End);
    EveningFigures expected = withoutLimit;
    expected.finalBalance = 1000 + figures.net;
    EXPECT_EQ(simulated, expected);

    // With the evening's limits it ends where the figures say the first
    // limit was reached, and its row shows the same figures.
    for (const EveningLimits& each : {limits, EveningLimits{100, 30, {}}, EveningLimits{{}, 20, 100}}) {
        const EveningFigures limited = EveningAccount::of(replayEvening(actions, 1000).session, each);
        ASSERT_TRUE(limited.limit) << "a limit the evening reaches";
        const std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::tmpfile(), &std::fclose);
        ASSERT_TRUE(out);
        EveningCsvWriter rows(out.get());
        simulate(file, each, each.coupLimit ? *each.coupLimit : 1000, &rows);
        ASSERT_TRUE(rows.flush());
        const char* names[] = {"loss", "target", "length"};
        char row[256];
        std::snprintf(
            row, sizeof row, "1,%s,1,%llu,", Utf8Path::text(file).c_str(), static_cast<unsigned long long>(limited.limitCoup));
        EXPECT_TRUE(firstRow(out.get()).starts_with(row)) << firstRow(out.get());
        EXPECT_TRUE(firstRow(out.get()).ends_with(std::string(",") + names[static_cast<int>(*limited.limit)] + "\n"))
            << firstRow(out.get());
    }
}

}  // namespace
}  // namespace tavolix
