// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for bench/sim_speed.sh: one random session played in a
// plain loop over the engine, with the same random numbers and the same
// figures as tavolix-sim --random N --threads 1, but without what the
// simulator does beside the coups (progress counts, limits, threads, the
// report). tavolix-sim should take little more than this loop.
//
//   build/bench/tavolix-tight-loop N [game]
//
// "game" leaves out the figures as well: the engine alone.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/Game.h"
#include "sim/WheelRandom.h"
#include "stats/SessionStatistics.h"

int main(int argc, char** argv)
{
    using namespace tavolix;
    if (argc < 2) {
        std::fprintf(stderr, "usage: tavolix-tight-loop N [game]\n");
        return 2;
    }
    const std::uint64_t coups = std::strtoull(argv[1], nullptr, 10);
    const bool gameOnly = argc > 2 && std::strcmp(argv[2], "game") == 0;
    Game game;
    game.startUp(Bank::DefaultStartBalance);
    WheelRandom wheel(1, 0);  // tavolix-sim's default seed, session 0
    SessionStatistics statistics(Bank::DefaultStartBalance);
    if (gameOnly) {
        for (std::uint64_t i = 0; i < coups; ++i) {
            game.playNumber(wheel.next());
        }
    } else {
        for (std::uint64_t i = 0; i < coups; ++i) {
            const CoupOutcome coup = game.playNumber(wheel.next());
            statistics.record(coup, game.bank().SaldoNeu());
        }
    }
    // Printed, so that the loop is not optimized away, and to compare with
    // tavolix-sim's summary.
    std::printf("balance %lld, coups %llu, hits %llu, max drawdown %lld\n",
        static_cast<long long>(game.bank().SaldoNeu()), static_cast<unsigned long long>(statistics.coups()),
        static_cast<unsigned long long>(statistics.hits()), static_cast<long long>(statistics.maxDrawdown()));
    return 0;
}
