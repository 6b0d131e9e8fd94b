// SPDX-License-Identifier: GPL-3.0-or-later
// The disk space of a deleted evening given back: a journal with one
// imported evening of COUPS numbers beside a played one of 300, the large
// one deleted, and a coup recorded every 20 ms (far faster than a player
// types) while JournalCompaction works, each timed (the wait a table's coup
// sees).
//
//   tavolix-compaction-bench FOLDER COUPS [old]
//
// "old": the file is first rewritten without auto-vacuum, as files made
// before it was chosen are. FOLDER must not hold a journal yet.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <future>
#include <sqlite3.h>
#include <string>
#include <thread>
#include <vector>

#include "journal/EveningJournal.h"
#include "journal/JournalCompaction.h"
#include "platform/Utf8Path.h"

namespace {

using namespace tavolix;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double mb(const std::filesystem::path& file)
{
    // With the error_code overload a failed lookup doesn't throw: file_size returns its largest
    // value, and the figure printed is absurdly large.
    std::error_code ignored;
    return static_cast<double>(std::filesystem::file_size(file, ignored)) / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    // The argument count is tested first, so argv[1] is read only when it is there. An existing
    // journal ends the run with the usage text and exit code 2.
    if (argc < 3 || argc > 4 || std::filesystem::exists(std::filesystem::path(argv[1]) / EveningJournal::FileName)) {
        std::fprintf(stderr, "usage: tavolix-compaction-bench NEW_FOLDER COUPS [old]\n");
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        const long coups = std::stol(argv[2]);
        const bool old = argc == 4 && std::string(argv[3]) == "old";
        EveningJournal::Opened opened = EveningJournal::open(folder);
        if (!opened.journal) {
            std::fprintf(stderr, "tavolix-compaction-bench: %s\n", opened.error.c_str());
            return 1;
        }
        EveningJournal& journal = *opened.journal;
        if (old) {
            sqlite3* db = nullptr;
            sqlite3_open(Utf8Path::text(journal.file()).c_str(), &db);
            sqlite3_exec(db, "PRAGMA auto_vacuum = NONE; VACUUM", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
        const std::int64_t kept = journal.begin(1000);
        for (int c = 0; c < 300; ++c) {
            journal.append(kept, JournalAction::numberPlayed(static_cast<Number>(c % 37)));
        }
        journal.end(kept);

        std::vector<ImportedEvening> large(1);
        large[0].startBalance = 1000;
        std::uint32_t x = 12345;
        large[0].actions.reserve(static_cast<std::size_t>(coups));
        for (long c = 0; c < coups; ++c) {
            // The fixed seed gives the same numbers on every run, and unsigned overflow simply
            // wraps. The first step gives x = 3554416254; x >> 16 is 54236, and 54236 % 37 is 31.
            x = x * 1103515245u + 12345u;
            large[0].actions.push_back(JournalAction::numberPlayed(static_cast<Number>((x >> 16) % 37), 1));
        }
        Clock::time_point start = Clock::now();
        const std::int64_t id = journal.importEvenings(large).front();
        std::printf("import of %ld coups: %.0f ms; file %.1f MB\n", coups, msSince(start), mb(journal.file()));
        large.clear();

        start = Clock::now();
        journal.remove(id);
        std::printf("delete: %.0f ms\n", msSince(start));

        // Begun before the clock starts, so that only the coups compete with the compaction in the
        // timing.
        const std::int64_t played = journal.begin(1000);
        start = Clock::now();
        // The wait blocks a second thread while this one goes on recording. launch::async matters:
        // a deferred future never reports ready, and the loop below would not end.
        std::future<JournalCompaction::Result> done =
            std::async(std::launch::async, [&journal] { return journal.compaction()->wait(); });
        std::vector<double> waits;
        int refused = 0;
        while (done.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            const Clock::time_point coup = Clock::now();
            try {
                journal.append(played, JournalAction::numberPlayed(static_cast<Number>(waits.size() % 37)));
            } catch (const std::exception& e) {
                std::printf("a coup refused after %.0f ms, %.0f ms into it: %s\n", msSince(coup), msSince(start),
                            e.what());
                ++refused;
            }
            // A refused coup's wait is kept too, so waits.size() counts attempts and also moves
            // the next number on.
            waits.push_back(msSince(coup));
            // Counted from the coup's start, not its end: an append of 5 ms leaves 15 ms of sleep,
            // one of 50 ms leaves none.
            std::this_thread::sleep_until(coup + std::chrono::milliseconds(20));
        }
        // An exception thrown in the waiting thread comes out here and ends the run through the
        // outer catch.
        const JournalCompaction::Result result = done.get();
        // The loop notices the end only at its next poll, so this can include up to about 20 ms of
        // sleep.
        const double took = msSince(start);
        std::sort(waits.begin(), waits.end());
        std::printf("given back in %.0f ms%s: %lld pages to %lld (%lld free), file %.1f MB\n", took,
                    result.converted ? " (rewritten into incremental mode)" : "",
                    static_cast<long long>(result.pagesBefore), static_cast<long long>(result.pagesAfter),
                    static_cast<long long>(result.freeAfter), mb(journal.file()));
        // No coup is recorded if the compaction is done before the first poll, and back() needs at
        // least one element.
        if (!waits.empty()) {
            // Relies on the sort above. For an even count the upper middle value is taken: of 4
            // waits, the third smallest.
            std::printf("%zu coups recorded meanwhile (%d refused): median %.2f ms, slowest %.1f ms\n", waits.size(),
                        refused, waits[waits.size() / 2], waits.back());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tavolix-compaction-bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
