// SPDX-License-Identifier: GPL-3.0-or-later
// Costs of the evening journal on this machine (a benchmark, not a test):
//
//   build/bench/tavolix-journal-bench [FOLDER]
//
// Records an evening of 10,000 coups in a new folder under FOLDER (default:
// the temporary folder; give one on the disk the player's data lives on),
// and prints the time each recorded coup adds (median and 99th percentile;
// every one is committed to disk before it returns), the bytes the file
// needs per coup once the -wal is folded in, and the time to play the
// evening again from the file.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "journal/EveningJournal.h"
#include "journal/EveningReplay.h"

namespace {

using namespace tavolix;
using Clock = std::chrono::steady_clock;

constexpr int Coups = 10'000;

double milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[index];
}

}  // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path base = argc > 1 ? std::filesystem::path(argv[1])
                                                : std::filesystem::temp_directory_path();
    std::string pattern = (base / "tavolix-journal-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path folder = pattern;

    std::int64_t id = 0;
    std::vector<double> appendMs;
    appendMs.reserve(Coups);
    {
        EveningJournal::Opened opened = EveningJournal::open(folder);
        if (!opened.journal) {
            std::fprintf(stderr, "cannot open the journal: %s\n", opened.error.c_str());
            return 1;
        }
        EveningJournal& journal = *opened.journal;
        id = journal.begin(1000);
        std::uint32_t x = 2463534242u;
        for (int i = 0; i < Coups; ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            const JournalAction action = JournalAction::numberPlayed(static_cast<Number>(x % 37));
            const Clock::time_point start = Clock::now();
            journal.append(id, action);
            appendMs.push_back(milliseconds(Clock::now() - start));
        }
        journal.end(id);
    }  // the last connection folds the -wal into the file and removes it

    const auto bytes = std::filesystem::file_size(folder / EveningJournal::FileName);
    std::printf("recording a coup (committed, %d coups in %s): median %.3f ms, p99 %.3f ms\n", Coups,
                base.c_str(), percentile(appendMs, 0.5), percentile(appendMs, 0.99));
    std::printf("file after %d coups: %ju bytes, %.1f bytes per coup (goal: at most 48)\n", Coups,
                static_cast<std::uintmax_t>(bytes), static_cast<double>(bytes) / Coups);

    EveningJournal::Opened opened = EveningJournal::open(folder, EveningJournal::Mode::ReadOnly);
    std::vector<double> readMs;
    std::vector<double> replayMs;
    for (int run = 0; run < 5; ++run) {
        const Clock::time_point start = Clock::now();
        const std::vector<JournalAction> actions = opened.journal->actions(id);
        const Clock::time_point read = Clock::now();
        const ReplayResult replay = replayEvening(actions, 1000);
        const Clock::time_point done = Clock::now();
        if (replay.session.coups().size() != static_cast<std::size_t>(Coups)) {
            std::fprintf(stderr, "replay gave %zu coups\n", replay.session.coups().size());
            return 1;
        }
        readMs.push_back(milliseconds(read - start));
        replayMs.push_back(milliseconds(done - read));
    }
    std::printf("evening of %d coups: reading the actions %.2f ms, replaying them %.2f ms (median of 5)\n", Coups,
                percentile(readMs, 0.5), percentile(replayMs, 0.5));

    opened.journal.reset();
    std::filesystem::remove_all(folder);
    return 0;
}
