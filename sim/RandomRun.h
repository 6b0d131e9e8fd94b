#pragma once

#include <atomic>
#include <cstdint>

#include "stats/NetDistribution.h"
#include "stats/SessionStatistics.h"

namespace tavolix {

// Plays sessions of random coups: each session starts from the start balance
// with a fresh game and plays its coups as one series. Sessions run on
// several threads; the figures are the same for any number of threads.
class RandomRun {
public:
    struct Options {
        std::uint64_t coups = 0;     // per session
        std::uint64_t sessions = 1;
        std::uint64_t seed = 1;
        unsigned threads = 1;
        std::int32_t startBalance = Bank::DefaultStartBalance;
    };

    struct Result {
        SessionStatistics totals;       // all sessions together
        SessionStatistics firstSession; // the whole of a single-session run
        NetDistribution distribution;   // the sessions' net results
    };

    // `coupsDone`, when given, is advanced as the coups are played.
    static Result run(const Options& options, std::atomic<std::uint64_t>* coupsDone = nullptr);

    // One session: index selects its random numbers.
    static SessionStatistics playSession(const Options& options, std::uint64_t index,
                                         std::atomic<std::uint64_t>* coupsDone);
};

}  // namespace tavolix
