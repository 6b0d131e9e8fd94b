#include "RandomRun.h"

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

#include "WheelRandom.h"

namespace tavolix {

SessionStatistics RandomRun::playSession(const Options& options, std::uint64_t index,
                                         std::atomic<std::uint64_t>* coupsDone)
{
    Game game;
    game.startUp(options.startBalance);
    // Kept apart from the returned object, so that the compiler may hold
    // the figures in registers through the coup loop.
    SessionStatistics statistics(options.startBalance);
    WheelRandom wheel(options.seed, index);

    constexpr std::uint64_t Batch = 4096;  // coups between two progress counts
    std::uint64_t left = options.coups;
    while (left > 0) {
        const std::uint64_t count = std::min(left, Batch);
        for (std::uint64_t i = 0; i < count; ++i) {
            const CoupOutcome coup = game.playNumber(wheel.next());
            statistics.record(coup, game.bank().SaldoNeu());
        }
        left -= count;
        if (coupsDone != nullptr) {
            coupsDone->fetch_add(count, std::memory_order_relaxed);
        }
    }
    SessionStatistics result = statistics;
    return result;
}

RandomRun::Result RandomRun::run(const Options& options, std::atomic<std::uint64_t>* coupsDone)
{
    Result result{SessionStatistics(options.startBalance), SessionStatistics(options.startBalance), {}};
    if (options.sessions == 0) {
        return result;
    }

    std::mutex merging;
    std::atomic<std::uint64_t> nextSession{0};
    const auto worker = [&] {
        SessionStatistics totals(options.startBalance);
        NetDistribution distribution;
        for (std::uint64_t index = nextSession++; index < options.sessions; index = nextSession++) {
            const SessionStatistics session = playSession(options, index, coupsDone);
            totals.merge(session);
            distribution.add(session.net(), session.lowestBalance() < 0);
            if (index == 0) {
                const std::lock_guard lock(merging);
                result.firstSession = session;
            }
        }
        const std::lock_guard lock(merging);
        result.totals.merge(totals);
        result.distribution.merge(distribution);
    };

    const auto threads = static_cast<unsigned>(
        std::clamp<std::uint64_t>(options.threads, 1, std::min<std::uint64_t>(options.sessions, 1024)));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) {
        pool.emplace_back(worker);
    }
    worker();
    for (std::thread& thread : pool) {
        thread.join();
    }
    return result;
}

}  // namespace tavolix
