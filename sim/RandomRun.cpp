#include "RandomRun.h"

#include <algorithm>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "WheelRandom.h"
#include "platform/ThreadPriority.h"

namespace tavolix {

namespace {

bool stopped(const RandomRun::Options& options)
{
    return options.stop != nullptr && options.stop->load(std::memory_order_relaxed);
}

// What a session's loop does beside the figures after each coup: nothing,
// for the run itself.
struct NoWatcher {
    void operator()(Pieces /*balance*/) const {}
};

// One session; Watched: asks the loss limit and the win target after every
// coup. Without them the session ends at its coup limit, after the loop, and
// the loop is the one without limits: on one thread 10^8 coups took 0.64 s
// with the question in the loop and 0.59 s without (bench/sim_speed.sh).
// `afterCoup` receives the balance after each coup; NoWatcher costs nothing.
// Lowest: keeps the session's lowest balance, which only the share of the
// sessions ruined needs, reported for more than one session.
//
// Three things here are for the compiler's sake: the loop counts its coups
// with the game's own counter, a lone session keeps no lowest balance, and
// each loop is a function of its own (not inlined into the thread's work,
// whose size then costs the loops their registers). Together they took one
// session of 10^8 coups on one thread from 1.17 to 1.11 times the time of
// bench/RegisterLoop.cpp (without the counter 1.20, without the lowest
// balance 1.15; bench/sim_speed.sh).
template <bool Watched, bool Lowest = true, typename AfterCoup = NoWatcher>
[[gnu::noinline]] SessionStatistics playLimited(const RandomRun::Options& options, std::uint64_t index,
                                                std::atomic<std::uint64_t>* coupsDone,
                                                std::optional<LimitReason>& reached, AfterCoup afterCoup = {})
{
    RulesCore game;
    game.startUp(options.startBalance);
    // Kept apart from the returned object, so that the compiler may hold
    // the figures in registers through the coup loop.
    SessionStatistics statistics(options.startBalance);
    WheelRandom wheel(options.seed, index);
    EveningLimits limits = options.limits;
    limits.coupLimit = EveningLimits::coupLimitOf(options.coups);

    constexpr std::uint64_t Batch = 4096;  // coups between two progress counts
    std::uint64_t played = 0;
    while (played < options.coups && !reached && !stopped(options)) {
        // The game's coup counter counts the session's coups from 0.
        const std::uint64_t batchEnd = played + std::min(options.coups - played, Batch);
        while (static_cast<std::uint64_t>(game.CoupZaehler()) < batchEnd) {
            const CoupOutcome coup = game.playNumber(wheel.next());
            if constexpr (Lowest) {
                statistics.record(coup, game.bank().SaldoNeu());
            } else {
                statistics.recordWithoutLowest(coup, game.bank().SaldoNeu());
            }
            afterCoup(game.bank().SaldoNeu());
            if constexpr (Watched) {
                reached =
                    limits.reached(-game.bank().Gesamteinsatz(), static_cast<std::uint64_t>(game.CoupZaehler()));
                if (reached) {
                    break;
                }
            }
        }
        const std::uint64_t i = static_cast<std::uint64_t>(game.CoupZaehler()) - played;
        played += i;
        if (coupsDone != nullptr) {
            // The coups a session left out at a limit count as done for the
            // progress.
            coupsDone->fetch_add(reached ? i + (options.coups - played) : i, std::memory_order_relaxed);
        }
    }
    if (!reached && options.coups > 0) {
        reached = LimitReason::Coups;
    }
    SessionStatistics result = statistics;
    return result;
}

}  // namespace

SessionStatistics RandomRun::playSession(const Options& options, std::uint64_t index,
                                         std::atomic<std::uint64_t>* coupsDone, EveningEnd* end)
{
    std::optional<LimitReason> reached;
    const bool watched = options.limits.lossLimit || options.limits.winTarget;
    const bool lowest = options.sessions > 1;
    const SessionStatistics result =
        watched ? (lowest ? playLimited<true, true>(options, index, coupsDone, reached)
                          : playLimited<true, false>(options, index, coupsDone, reached))
                : (lowest ? playLimited<false, true>(options, index, coupsDone, reached)
                          : playLimited<false, false>(options, index, coupsDone, reached));
    if (end != nullptr) {
        *end = EveningTally::endFor(reached);
    }
    return result;
}

std::optional<SessionStatistics> RandomRun::playSessionAgain(const Options& options, std::uint64_t index,
                                                            BalancePath& balances)
{
    std::optional<LimitReason> reached;
    const auto afterCoup = [&balances](Pieces balance) { balances.add(balance); };
    // Asked after every coup whatever the limits: a session played again
    // for its path is one among many, its speed does not count.
    SessionStatistics result = playLimited<true, true>(options, index, nullptr, reached, afterCoup);
    if (stopped(options)) {
        return std::nullopt;
    }
    return result;
}

RunReport RandomRun::report(const Result& result, const Options& options, bool withEnds, double seconds)
{
    RunReport report{result.totals, options.sessions, options.startBalance, {}, {}, seconds};
    if (options.sessions == 1) {
        report.balance = result.firstSession.balance();
    } else {
        report.distribution = result.distribution;
    }
    if (withEnds) {
        report.ends = result.ends;
        report.eveningLength = options.coups;
    }
    return report;
}

RandomRun::Result RandomRun::run(const Options& options, std::atomic<std::uint64_t>* coupsDone,
                                 EveningCsvWriter* rows)
{
    Result result{SessionStatistics(options.startBalance), SessionStatistics(options.startBalance), {}, {}};
    if (options.sessions == 0) {
        return result;
    }

    // With rows wanted, the sessions go in blocks whose rows are written in
    // order between them; otherwise all sessions are one block.
    constexpr std::uint64_t RowBlock = 4096;
    struct Played {
        SessionStatistics statistics;
        EveningEnd end = EveningEnd::End;
    };
    std::vector<Played> block;

    std::mutex merging;
    std::atomic<std::uint64_t> nextSession{0};
    std::uint64_t blockStart = 0;
    std::uint64_t blockEnd = 0;
    const auto worker = [&] {
        SessionStatistics totals(options.startBalance);
        NetDistribution distribution;
        EveningTally ends;
        for (std::uint64_t index = nextSession++; index < blockEnd && !stopped(options); index = nextSession++) {
            EveningEnd end = EveningEnd::End;
            const SessionStatistics session = playSession(options, index, coupsDone, &end);
            if (options.nets != nullptr) {
                options.nets[index] = session.net();
            }
            totals.merge(session);
            distribution.add(session.net(), session.lowestBalance() < 0);
            ends.add(session, end);
            if (rows != nullptr) {
                block[index - blockStart] = Played{session, end};
            }
            if (index == 0) {
                const std::lock_guard lock(merging);
                result.firstSession = session;
            }
        }
        const std::lock_guard lock(merging);
        result.totals.merge(totals);
        result.distribution.merge(distribution);
        result.ends.merge(ends);
    };

    const auto threads = static_cast<unsigned>(
        std::clamp<std::uint64_t>(options.threads, 1, std::min<std::uint64_t>(options.sessions, 1024)));
    while (blockEnd < options.sessions && !stopped(options)) {
        blockStart = blockEnd;
        nextSession = blockStart;
        blockEnd = rows != nullptr ? std::min(options.sessions, blockStart + RowBlock) : options.sessions;
        if (rows != nullptr) {
            block.assign(blockEnd - blockStart, Played{SessionStatistics(options.startBalance), EveningEnd::End});
        }
        std::vector<std::thread> pool;
        const ThreadPriority::Level priority = ThreadPriority::current();
        for (unsigned t = 1; t < std::min<std::uint64_t>(threads, blockEnd - blockStart); ++t) {
            // A thread the system refuses leaves its sessions to the others:
            // they all take the next one from the same counter.
            try {
                pool.emplace_back([&worker, priority] {
                    ThreadPriority::adopt(priority);
                    worker();
                });
            } catch (const std::system_error&) {
                break;
            }
        }
        worker();
        for (std::thread& thread : pool) {
            thread.join();
        }
        if (rows != nullptr) {
            for (const Played& session : block) {
                rows->row({}, 1, EveningTally::figuresOf(session.statistics, options.startBalance, session.end),
                          session.end);
            }
        }
    }
    return result;
}

}  // namespace tavolix
