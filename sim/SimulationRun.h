// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "BalancePath.h"
#include "EveningTally.h"
#include "RunReport.h"
#include "core/Bank.h"

namespace tavolix {

// One simulation as the window runs it: random evenings, or permanence files
// cut into evenings. The figures come from the same code as tavolix-sim's
// (RandomRun, Backtest) and are the same as its --json for the same inputs.
// After the run, five of its evenings (worst, 5 %, median, 95 %, best) are
// played again coup by coup for their balance paths by the same RandomRun
// and Backtest, thinned as BalancePath does; a file is read only once, its
// results kept in memory for that. Memory, whatever the evenings' length: 16 bytes per random evening;
// from files, 40 bytes per evening beside the results read (one byte each).
// German texts: the window shows them as they are.
class SimulationRun {
public:
    enum class Source { Random, Files };

    // The most evenings of random coups (16 bytes each, 160 MB at most), and
    // the most coups per evening, random or from files: a run at both bounds
    // would take years, but it neither runs out of memory nor overflows a
    // count.
    static constexpr std::uint64_t MaxEvenings = 10'000'000;
    static constexpr std::uint64_t MaxCoups = 100'000'000;

    struct Inputs {
        Source source = Source::Random;
        std::uint64_t coups = 300;       // per evening: random coups, or the files' evening length
        std::uint64_t evenings = 10000;  // random only
        std::uint64_t seed = 1;          // random only
        std::vector<std::string> files;  // files only
        // Files only, one for each file: it lists its newest number first
        // (and is turned round). A file without one lists its oldest first.
        std::vector<bool> newestFirst;
        std::int32_t startBalance = Bank::DefaultStartBalance;
        std::optional<std::int64_t> lossLimit;  // from 1
        std::optional<std::int64_t> winTarget;  // from 1
        unsigned threads = 1;
    };

    // One evening's balance after its coups, the start balance (coup 0)
    // first and the last coup last, thinned as BalancePath does.
    struct Path {
        std::uint64_t evening = 0;  // its index in the run, from 0
        Pieces net = 0;
        std::uint64_t coups = 0;  // played
        std::vector<BalancePath::Point> points;
    };

    // Ranks of the five evenings drawn, in this order.
    static constexpr std::array<double, 5> PathPercentiles{0, 5, 50, 95, 100};

    struct Histogram {
        Pieces low = 0;    // the first bin begins here
        Pieces width = 1;  // pieces per bin
        std::vector<std::uint64_t> counts;
    };

    struct Result {
        RunReport report;
        EveningTally ends;  // also for a run without limits
        NetDistribution distribution;
        std::array<Path, 5> paths;
        Histogram histogram;
    };

    struct Outcome {
        std::optional<Result> result;  // none: stopped, or error
        std::string error;             // a German message, when the input could not be played
    };

    // Why the inputs cannot run, in German; empty when they can.
    static std::string check(const Inputs& inputs);

    // Plays the inputs (check() first). `coupsDone` advances as coups are
    // played; `total` receives the coups expected, once known. Setting
    // `stop` ends the run soon, with neither result nor error. A run that
    // fails (memory, threads) ends with a German error, never an exception.
    static Outcome run(const Inputs& inputs, std::atomic<std::uint64_t>& coupsDone,
                       std::atomic<std::uint64_t>& total, const std::atomic<bool>& stop);

    // The JSON of tavolix-sim --json for the same run, with the inputs added
    // as the object "inputs".
    static std::string json(const Result& result, const Inputs& inputs);
};

}  // namespace tavolix
