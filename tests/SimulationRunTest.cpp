// SPDX-License-Identifier: GPL-3.0-or-later
// The simulation window's run: balance paths thinned without losing an
// extreme, inputs bounded to what memory holds, and a failed run answered
// in German instead of ending the program.

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "core/Game.h"
#include "sim/BalancePath.h"
#include "sim/PermanenceReader.h"
#include "sim/SimulationRun.h"
#include "sim/WheelRandom.h"
#include "tests/support/ScratchFolder.h"
#include "platform/Utf8Path.h"

using namespace tavolix;

namespace {

// The points of `balances` (the start balance first) as one pass over all
// of them gives them: buckets of `width` coups, each by its lowest and
// highest balance (the earlier coup on a tie), with the start and the end.
std::vector<BalancePath::Point> thinnedByHand(const std::vector<Pieces>& balances, std::uint64_t width)
{
    std::vector<BalancePath::Point> points{{0, balances.front()}};
    const auto add = [&](std::uint64_t coup) {
        if (points.back().coup < coup) {
            points.push_back({coup, balances[coup]});
        }
    };
    for (std::uint64_t first = 0; first < balances.size(); first += width) {
        const std::uint64_t end = std::min<std::uint64_t>(first + width, balances.size());
        std::uint64_t low = first;
        std::uint64_t high = first;
        for (std::uint64_t i = first + 1; i < end; ++i) {
            low = balances[i] < balances[low] ? i : low;
            high = balances[i] > balances[high] ? i : high;
        }
        add(std::min(low, high));
        add(std::max(low, high));
    }
    add(balances.size() - 1);
    return points;
}

}  // namespace

TEST(BalancePath, SameAsOnePassOverAllBalancesAndNoExtremeLost)
{
    std::mt19937_64 random(7);
    for (const std::uint64_t coups : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{BalancePath::MaxBuckets - 1},
                                      std::uint64_t{BalancePath::MaxBuckets},
                                      std::uint64_t{2 * BalancePath::MaxBuckets + 1}, std::uint64_t{1'000'003}}) {
        std::vector<Pieces> balances{2'147'483'647};
        BalancePath path(balances.front());
        for (std::uint64_t i = 0; i < coups; ++i) {
            // Mostly small steps, now and then a large one, and flat runs
            // for ties.
            const auto step = static_cast<Pieces>(random() % 11) - 5;
            balances.push_back(balances.back() + (random() % 997 == 0 ? 40 * step : step / 3));
            path.add(balances.back());
        }
        SCOPED_TRACE(coups);
        EXPECT_EQ(path.coups(), coups);
        EXPECT_EQ(path.last(), balances.back());
        const std::vector<BalancePath::Point> points = path.points();
        EXPECT_EQ(points, thinnedByHand(balances, path.bucketWidth()));
        EXPECT_LE(points.size(), 2 * BalancePath::MaxBuckets + 2);
        const auto [lowest, highest] = std::minmax_element(balances.begin(), balances.end());
        const auto has = [&](Pieces balance) {
            return std::any_of(points.begin(), points.end(), [&](const auto& p) { return p.balance == balance; });
        };
        EXPECT_TRUE(has(*lowest));
        EXPECT_TRUE(has(*highest));
    }
}

TEST(SimulationRun, InputsBoundedWithTheBoundsInTheMessage)
{
    SimulationRun::Inputs largest;
    largest.evenings = SimulationRun::MaxEvenings;
    largest.coups = SimulationRun::MaxCoups;
    EXPECT_EQ(SimulationRun::check(largest), "");

    struct Case {
        SimulationRun::Source source;
        std::uint64_t evenings;
        std::uint64_t coups;
        const char* bound;
    };
    for (const Case& c : {Case{SimulationRun::Source::Random, SimulationRun::MaxEvenings + 1, 300, "10.000.000"},
                          Case{SimulationRun::Source::Random, 2'147'483'647, 1, "10.000.000"},
                          Case{SimulationRun::Source::Random, 1, SimulationRun::MaxCoups + 1, "100.000.000"},
                          Case{SimulationRun::Source::Files, 1, SimulationRun::MaxCoups + 1, "100.000.000"}}) {
        SimulationRun::Inputs inputs;
        inputs.source = c.source;
        inputs.evenings = c.evenings;
        inputs.coups = c.coups;
        inputs.files = {"irgendeine.txt"};
        const std::string message = SimulationRun::check(inputs);
        EXPECT_NE(message.find(c.bound), std::string::npos) << message;
        std::atomic<std::uint64_t> done{0};
        std::atomic<std::uint64_t> total{0};
        const std::atomic<bool> stop{false};
        EXPECT_EQ(SimulationRun::run(inputs, done, total, stop).error, message);
    }
}

// The largest input accepted starts, and stops when told to, soon.
TEST(SimulationRun, LargestInputRunsAndStops)
{
    SimulationRun::Inputs inputs;
    inputs.evenings = SimulationRun::MaxEvenings;
    inputs.coups = SimulationRun::MaxCoups;
    inputs.threads = 2;
    std::atomic<std::uint64_t> done{0};
    std::atomic<std::uint64_t> total{0};
    std::atomic<bool> stop{false};
    std::thread stopper([&] {
        while (done.load() < 100'000) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        stop = true;
    });
    const SimulationRun::Outcome outcome = SimulationRun::run(inputs, done, total, stop);
    stopper.join();
    EXPECT_FALSE(outcome.result);
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(total.load(), SimulationRun::MaxEvenings * SimulationRun::MaxCoups);
}

// With too little memory for the evenings' results, the run ends with a
// German message, and the program goes on. In a child process, whose memory
// is capped; the sanitizers' allocators cannot run under such a cap.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
TEST(SimulationRun, OutOfMemoryIsAMessage)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no cap on the memory of one process that a test could set for a child of its own "
                    "(no fork, no setrlimit)";
#else
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const auto now = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
        const rlimit cap{now + (32 << 20), now + (32 << 20)};  // 32 MB more; the results need 80 MB
        setrlimit(RLIMIT_AS, &cap);
        SimulationRun::Inputs inputs;
        inputs.evenings = SimulationRun::MaxEvenings;
        inputs.coups = 1;
        std::atomic<std::uint64_t> done{0};
        std::atomic<std::uint64_t> total{0};
        const std::atomic<bool> stop{false};
        const SimulationRun::Outcome outcome = SimulationRun::run(inputs, done, total, stop);
        const bool german = !outcome.result && outcome.error.find("Arbeitsspeicher") != std::string::npos;
        if (!german) {
            std::fprintf(stderr, "%s\n", outcome.error.c_str());
        }
        _exit(german ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the run ended the process (signal " << WTERMSIG(status) << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "no German message about the memory";
#endif
}
#endif

// Told to stop while it plays the five evenings again for their paths (all
// coups counted by then), the run stops there too, without a result.
TEST(SimulationRun, StopsWhilePlayingThePathsAgain)
{
    SimulationRun::Inputs inputs;
    inputs.evenings = 1;
    inputs.coups = 1'000'000;
    std::atomic<std::uint64_t> done{0};
    std::atomic<std::uint64_t> total{0};
    std::atomic<bool> stop{false};
    std::thread stopper([&] {
        while (total.load() == 0 || done.load() < total.load()) {
            std::this_thread::yield();
        }
        stop = true;
    });
    const SimulationRun::Outcome outcome = SimulationRun::run(inputs, done, total, stop);
    stopper.join();
    EXPECT_FALSE(outcome.result);
    EXPECT_EQ(outcome.error, "");
}

namespace {

// One evening played by hand from a fresh game: its results in order
// (ResetMark: "Reset"), ended by the loss limit, the win target or its coups.
SimulationRun::Path playedByHand(
    const SimulationRun::Inputs& inputs, std::uint64_t evening, const std::vector<Number>& results)
{
    Game game;
    game.startUp(inputs.startBalance);
    BalancePath balances(inputs.startBalance);
    Pieces net = 0;
    std::uint64_t coups = 0;
    for (const Number result : results) {
        if (result == PermanenceReader::ResetMark) {
            game.reset();
            continue;
        }
        const CoupOutcome coup = game.playNumber(result);
        net += coup.win - coup.stake;
        balances.add(game.bank().SaldoNeu());
        if (++coups == inputs.coups || (inputs.lossLimit && net <= -*inputs.lossLimit)
            || (inputs.winTarget && net >= *inputs.winTarget)) {
            break;
        }
    }
    return {evening, net, coups, balances.points()};
}

// The five paths are the evenings of the lowest, the median and the highest
// net result, each coup as a game played by hand gives it.
void expectPaths(const SimulationRun::Inputs& inputs, const std::vector<std::vector<Number>>& evenings)
{
    std::atomic<std::uint64_t> done{0};
    std::atomic<std::uint64_t> total{0};
    const std::atomic<bool> stop{false};
    const SimulationRun::Outcome outcome = SimulationRun::run(inputs, done, total, stop);
    ASSERT_TRUE(outcome.result) << outcome.error;
    EXPECT_EQ(done.load(), total.load());
    std::vector<Pieces> nets;
    for (std::uint64_t i = 0; i < evenings.size(); ++i) {
        nets.push_back(playedByHand(inputs, i, evenings[i]).net);
    }
    ASSERT_EQ(outcome.result->report.sessions, evenings.size());
    for (const SimulationRun::Path& path : outcome.result->paths) {
        ASSERT_LT(path.evening, evenings.size());
        const SimulationRun::Path byHand = playedByHand(inputs, path.evening, evenings[path.evening]);
        EXPECT_EQ(path.net, byHand.net) << path.evening;
        EXPECT_EQ(path.coups, byHand.coups) << path.evening;
        EXPECT_EQ(path.points, byHand.points) << path.evening;
    }
    EXPECT_EQ(outcome.result->paths.front().net, *std::min_element(nets.begin(), nets.end()));
    EXPECT_EQ(outcome.result->paths.back().net, *std::max_element(nets.begin(), nets.end()));
}

}  // namespace

TEST(SimulationRun, PathsAreTheEveningsPlayed)
{
    SimulationRun::Inputs inputs;
    inputs.startBalance = 500;
    inputs.lossLimit = 60;
    inputs.winTarget = 40;

    // Random evenings: each its own numbers, whatever the threads.
    inputs.coups = 700;  // past BalancePath::MaxBuckets: thinned paths
    inputs.evenings = 300;
    inputs.seed = 7;
    inputs.threads = 2;
    std::vector<std::vector<Number>> evenings;
    for (std::uint64_t i = 0; i < inputs.evenings; ++i) {
        WheelRandom wheel(inputs.seed, i);
        std::vector<Number>& numbers = evenings.emplace_back();
        for (std::uint64_t k = 0; k < inputs.coups; ++k) {
            numbers.push_back(wheel.next());
        }
    }
    expectPaths(inputs, evenings);

    // Two files cut into evenings of 120 results; resets do not count, and
    // a file's last evening is shorter.
    const std::filesystem::path scratch = test::ScratchFolder::create("tavolix-simrun");
    ASSERT_FALSE(scratch.empty());
    const std::string folder = Utf8Path::text(scratch);
    inputs.source = SimulationRun::Source::Files;
    inputs.coups = 120;
    inputs.lossLimit = 25;
    std::mt19937 random(3);
    evenings.clear();
    for (const char* name : {"/a.txt", "/b.txt"}) {
        std::ofstream file(Utf8Path::toPath(folder + name));
        std::uint64_t inEvening = inputs.coups;
        for (int i = 0; i < 1000; ++i) {
            if (random() % 50 == 0) {
                file << "R\n";
                if (inEvening < inputs.coups) {
                    evenings.back().push_back(PermanenceReader::ResetMark);
                }
                continue;
            }
            const auto number = static_cast<Number>(random() % WheelNumbers);
            file << int{number} << '\n';
            if (inEvening == inputs.coups) {
                evenings.emplace_back();
                inEvening = 0;
            }
            evenings.back().push_back(number);
            ++inEvening;
        }
        inputs.files.push_back(folder + name);
    }
    expectPaths(inputs, evenings);
    std::filesystem::remove_all(scratch);
}

// A file that lists its newest number first is played turned round: its
// evenings are those of the numbers from the bottom of the file up.
TEST(SimulationRun, FileListingTheNewestFirstIsPlayedTurnedRound)
{
    const std::filesystem::path scratch = test::ScratchFolder::create("tavolix-simrun");
    ASSERT_FALSE(scratch.empty());
    const std::string path = Utf8Path::text(scratch) + "/neueste-oben.txt";
    std::vector<Number> listed;
    {
        std::mt19937 random(11);
        std::ofstream file(Utf8Path::toPath(path));
        for (int i = 0; i < 450; ++i) {
            listed.push_back(static_cast<Number>(random() % WheelNumbers));
            file << int{listed.back()} << (i % 9 == 8 ? '\n' : ' ');
        }
    }
    SimulationRun::Inputs inputs;
    inputs.source = SimulationRun::Source::Files;
    inputs.coups = 100;
    inputs.lossLimit = 30;
    inputs.files = {path};
    inputs.newestFirst = {true};
    std::vector<std::vector<Number>> evenings;
    for (auto it = listed.rbegin(); it != listed.rend(); ++it) {
        if (evenings.empty() || evenings.back().size() == inputs.coups) {
            evenings.emplace_back();
        }
        evenings.back().push_back(*it);
    }
    expectPaths(inputs, evenings);

    // Read from the top down, the same numbers give other evenings.
    std::atomic<std::uint64_t> done{0};
    std::atomic<std::uint64_t> total{0};
    const std::atomic<bool> stop{false};
    const SimulationRun::Outcome turned = SimulationRun::run(inputs, done, total, stop);
    inputs.newestFirst = {false};
    const SimulationRun::Outcome asListed = SimulationRun::run(inputs, done, total, stop);
    ASSERT_TRUE(turned.result && asListed.result);
    const auto paths = [](const SimulationRun::Outcome& outcome) {
        std::vector<std::vector<BalancePath::Point>> points;
        for (const SimulationRun::Path& path : outcome.result->paths) {
            points.push_back(path.points);
        }
        return points;
    };
    EXPECT_NE(paths(turned), paths(asListed));
    EXPECT_NE(SimulationRun::json(*turned.result, inputs).find("\"newest_first\":[false]"), std::string::npos);
    std::filesystem::remove_all(scratch);
}
