// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a large evening journal through EveningJournal, as the window
// records it, for the start-up benchmark (bench/startup.sh):
//
//   tavolix-make-journal FOLDER EVENINGS COUPS
//
// EVENINGS ended evenings of COUPS numbers each (a fixed pseudo-random
// sequence), a day apart and a second per coup, in FOLDER's journal.

#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

#include "journal/EveningJournal.h"

int main(int argc, char** argv)
{
    using namespace tavolix;
    if (argc != 4) {
        std::fprintf(stderr, "usage: tavolix-make-journal FOLDER EVENINGS COUPS\n");
        return 2;
    }
    try {
        const long evenings = std::stol(argv[2]);
        const long coups = std::stol(argv[3]);
        EveningJournal::Opened opened = EveningJournal::open(argv[1]);
        if (!opened.journal) {
            std::fprintf(stderr, "tavolix-make-journal: %s\n", opened.error.c_str());
            return 1;
        }
        std::uint32_t x = 12345;
        std::int64_t day = 1'700'000'000'000;
        for (long e = 0; e < evenings; ++e, day += 86'400'000) {
            const std::int64_t id = opened.journal->begin(1000, {}, day);
            for (long c = 0; c < coups; ++c) {
                x = x * 1103515245u + 12345u;
                opened.journal->append(id, JournalAction::numberPlayed(static_cast<Number>((x >> 16) % 37),
                                                                       day + 1000 * (c + 1)));
            }
            opened.journal->end(id, day + 1000 * (coups + 1));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tavolix-make-journal: %s\n", e.what());
        return 1;
    }
    return 0;
}
