// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for bench/sim_speed.sh: the rules of the 2/3-law game
// written out once more as a loop over local variables, nothing but what a
// coup needs, with the simulator's random wheel. It plays the same coups as
// tavolix-sim --random N --seed S --threads 1 and prints the same figures
// (tests/register_loop_test.sh holds the two to that, seed for seed), so
// the simulator's time over this loop's is what its engine and bookkeeping
// cost over the rules themselves.
//
//   build/bench/tavolix-register-loop N [SEED]

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "sim/WheelRandom.h"

int main(int argc, char** argv)
{
    using tavolix::WheelRandom;
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: tavolix-register-loop N [SEED]\n");
        return 2;
    }
    const std::uint64_t coups = std::strtoull(argv[1], nullptr, 10);
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    WheelRandom wheel(seed, 0);  // session 0 of the run

    // Slots 0 to 8 of the history, each as its bit; an empty slot is bit 37.
    constexpr std::uint64_t Empty = std::uint64_t{1} << 37;
    std::uint64_t m0 = Empty, m1 = Empty, m2 = Empty, m3 = Empty, m4 = Empty;
    std::uint64_t m5 = Empty, m6 = Empty, m7 = Empty, m8 = Empty;
    std::uint64_t bet = 0;    // the numbers bet, as bits
    std::uint64_t stake = 0;  // how many
    constexpr std::int64_t Start = 1000;
    std::int64_t balance = Start;

    // The figures: bets and hits by stake, the balance's best and deepest
    // fall below it, the losing streaks.
    std::uint64_t betsBy[8] = {}, hitsBy[8] = {};
    std::int64_t peak = Start, drawdown = 0;
    std::uint64_t streak = 0, longest = 0;

    for (std::uint64_t i = 0; i < coups; ++i) {
        const std::uint64_t bit = std::uint64_t{1} << wheel.next();
        // 36 pieces back on a number bet; never on the first coup.
        const std::uint64_t hit = ((bet & bit) != 0) & (i != 0);
        balance += static_cast<std::int64_t>(36 * hit) - static_cast<std::int64_t>(stake);
        betsBy[stake] += 1;
        hitsBy[stake] += hit;
        streak = (streak + (stake != 0)) & (hit - 1);
        longest = std::max(longest, streak);
        peak = std::max(peak, balance);
        drawdown = std::max(drawdown, peak - balance);

        // The number into slot 0; after a win slot 5 is emptied; then every
        // slot moves one older, slot 0 keeping the number.
        m0 = bit;
        m8 = m7;
        m7 = m6;
        m6 = (m5 & (hit - 1)) | (Empty & (0 - hit));
        m5 = m4;
        m4 = m3;
        m3 = m2;
        m2 = m1;
        m1 = m0;

        // The N newest numbers (slot 0, slots 2 to N): all there, all
        // different (the sum of their bits is their union), and the next
        // older slot repeating none of the newest N - 1 (for 7: of all 7).
        const std::uint64_t r4 = m0 | m2 | m3 | m4;
        const std::uint64_t r5 = r4 | m5, r6 = r5 | m6, r7 = r6 | m7;
        const std::uint64_t sum5 = m0 + m2 + m3 + m4 + m5, sum6 = sum5 + m6, sum7 = sum6 + m7;
        const std::uint64_t gap1 = m1 & Empty;
        // Each signal needs the one below it: its row is longer and its
        // test covers the lower one's.
        const std::uint64_t five = ((sum5 ^ r5) | (r5 & Empty) | gap1 | (m6 & r4)) == 0;
        const std::uint64_t six = ((sum6 ^ r6) | (r6 & Empty) | gap1 | (m7 & r5)) == 0;
        const std::uint64_t seven = ((sum7 ^ r7) | (r7 & Empty) | gap1 | (m8 & r7)) == 0;
        bet = (r5 & (0 - five)) | (m6 & (0 - six)) | (m7 & (0 - seven));
        stake = 5 * five + six + seven;
        // After a bet on seven, slot 5 is emptied too.
        m5 = (m5 & (seven - 1)) | (Empty & (0 - seven));
    }

    std::uint64_t bets = 0, hits = 0;
    std::int64_t staked = 0;
    for (std::uint64_t k = 1; k < 8; ++k) {
        bets += betsBy[k];
        hits += hitsBy[k];
        staked += static_cast<std::int64_t>(k * betsBy[k]);
    }
    const std::int64_t won = 36 * static_cast<std::int64_t>(hits);
    std::printf("{\"coups\":%" PRIu64 ",\"bets\":%" PRIu64 ",\"hits\":%" PRIu64 ",\"pieces_staked\":%" PRId64
                ",\"pieces_won\":%" PRId64 ",\"net\":%" PRId64 ",\"balance\":%" PRId64 ",\"max_drawdown\":%" PRId64
                ",\"longest_losing_streak\":%" PRIu64 ",\"by_size\":{\"5\":{\"bets\":%" PRIu64 ",\"hits\":%" PRIu64
                "},\"6\":{\"bets\":%" PRIu64 ",\"hits\":%" PRIu64 "},\"7\":{\"bets\":%" PRIu64 ",\"hits\":%" PRIu64
                "}}}\n",
                coups, bets, hits, staked, won, won - staked, balance, drawdown, longest, betsBy[5], hitsBy[5],
                betsBy[6], hitsBy[6], betsBy[7], hitsBy[7]);
    return 0;
}
