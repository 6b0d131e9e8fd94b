#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "BalancePath.h"
#include "EveningCsvWriter.h"
#include "EveningTally.h"
#include "RunReport.h"
#include "stats/EveningLimits.h"
#include "stats/NetDistribution.h"
#include "stats/SessionStatistics.h"

namespace tavolix {

// Plays sessions of random coups: each session starts from the start balance
// with a fresh game and plays its coups as one series, as one evening whose
// coup limit is the session's coups. Sessions run on several threads; the
// figures are the same for any number of threads.
class RandomRun {
public:
    struct Options {
        std::uint64_t coups = 0;     // per session
        std::uint64_t sessions = 1;
        std::uint64_t seed = 1;
        unsigned threads = 1;
        std::int32_t startBalance = Bank::DefaultStartBalance;
        // The loss limit and the win target end a session early; the coup
        // limit is `coups` whatever is set here.
        EveningLimits limits;
        // When given and set, the run stops soon: the sessions not yet begun
        // are left out, the one under way stops at its next progress count.
        // The figures are then incomplete and meant to be thrown away.
        const std::atomic<bool>* stop = nullptr;
        // When given, nets[i] receives the net result of session i (room for
        // `sessions` values).
        Pieces* nets = nullptr;
    };

    struct Result {
        SessionStatistics totals;       // all sessions together
        SessionStatistics firstSession; // the whole of a single-session run
        NetDistribution distribution;   // the sessions' net results
        EveningTally ends;              // why the sessions ended
    };

    // `coupsDone`, when given, is advanced as the coups are played, and by
    // the coups a session left out when it stopped at a limit. `rows`, when
    // given, gets one row per session, in the order of the sessions.
    static Result run(const Options& options, std::atomic<std::uint64_t>* coupsDone = nullptr,
                      EveningCsvWriter* rows = nullptr);

    // The summary of a run with these options, taking `seconds`;
    // `withEnds` adds why the sessions ended.
    static RunReport report(const Result& result, const Options& options, bool withEnds, double seconds);

    // One session: index selects its random numbers. `end`, when given,
    // receives why it ended.
    static SessionStatistics playSession(const Options& options, std::uint64_t index,
                                         std::atomic<std::uint64_t>* coupsDone, EveningEnd* end = nullptr);
    // Session `index` played again, the same coups as in run(), with
    // `balances` receiving the balance after each; nothing when `stop` was
    // set meanwhile.
    static std::optional<SessionStatistics> playSessionAgain(const Options& options, std::uint64_t index,
                                                             BalancePath& balances);
};

}  // namespace tavolix
