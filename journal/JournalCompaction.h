// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

struct sqlite3;

namespace tavolix {

// Gives the disk space of deleted evenings back, on a thread of its own
// through a connection of its own, so that neither the window nor the
// tables wait for it.
//
// A file in SQLite's incremental auto-vacuum mode (every file made since
// that mode was introduced) gives back its free pages in steps of
// StepPages (2 MB; 10 to 15 ms each after a deleted evening of 19 million
// coups), each its own short write transaction with a pause after it: a
// coup recorded meanwhile, here or by another program, waits for one step at
// most, well inside the busy timeout. An older file must be rewritten whole (VACUUM)
// to change to that mode; that holds the write lock for as long as it takes,
// which grows with the evenings the file keeps, so it is done only while
// those fit into ConvertPages (a few hundred thousand coups, well under the
// busy timeout); a larger older file keeps its free pages for the next
// evenings.
class JournalCompaction {
public:
    static constexpr std::int64_t StepPages = 512;
    static constexpr std::int64_t ConvertPages = 4'096;

    // Starts on the journal file `file`.
    explicit JournalCompaction(std::filesystem::path file);
    JournalCompaction(const JournalCompaction&) = delete;
    JournalCompaction& operator=(const JournalCompaction&) = delete;
    // Interrupts the step running and waits for the thread: the space not
    // yet given back stays free pages, and nothing else changes.
    ~JournalCompaction();

    // More was deleted: goes on until that is given back too. False when
    // the thread has ended already; a new one is then needed.
    bool again();

    struct Result {
        std::int64_t pagesBefore = 0;
        std::int64_t pagesAfter = 0;
        std::int64_t freeAfter = 0;
        bool converted = false;  // the file was rewritten into incremental mode
    };
    // Waits for the end (for the tests and the benchmark).
    Result wait();

private:
    void run() noexcept;
    // Waits `ms` unless stopped meanwhile; false when stopped.
    bool pause(int ms);

    const std::filesystem::path file_;
    std::mutex mutex_;
    std::condition_variable changed_;
    sqlite3* db_ = nullptr;  // the thread's connection while it works, for the destructor to interrupt
    bool stopping_ = false;
    bool again_ = false;
    std::optional<Result> result_;
    std::thread thread_;  // last: started once everything above is ready
};

}  // namespace tavolix
