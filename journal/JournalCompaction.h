// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

struct sqlite3;

namespace tavolix {

// Gives the disk space of deleted evenings back, on a thread of its own
// through a connection of its own, so that neither the window nor the
// tables wait for it.
//
// The actions of a long evening whose row was deleted
// (EveningJournal::remove()) are deleted here first, ChunkActions at a
// time, each chunk its own short transaction (chunks of 50,000 held the
// write lock past a coup's busy timeout now and then); nothing reads them
// any more, as an evening's id is never given again. Those a program that
// died left are found and deleted with the next deleted evening's.
//
// A file in SQLite's incremental auto-vacuum mode (every file made since
// that mode was chosen) gives back its free pages in steps of StepPages
// (2 MB), each its own short write transaction with a pause after it: a
// coup recorded meanwhile, here or by another program, waits for one step
// at most, well inside the busy timeout. An older file must be rewritten
// whole (VACUUM) to change to that mode; that holds the write lock for as
// long as it takes, which grows with the evenings the file keeps (about
// 130 ms for 5,300 pages), so it is done only while they fit into
// ConvertPages (about 500,000 coups); a larger older file keeps its free
// pages for the evenings to come.
//
// bench/CompactionBenchmark.cpp: an evening of 19 million coups deleted
// from a 315.7 MB file is given back in about 30 s, the file 0.1 MB after
// (an older file as well), while a coup recorded every 20 ms waited 37 ms
// at most.
class JournalCompaction {
public:
    static constexpr std::int64_t StepPages = 512;
    static constexpr std::int64_t ConvertPages = 2'048;
    static constexpr std::int64_t ChunkActions = 5'000;

    // Starts on the journal file `file`.
    explicit JournalCompaction(std::filesystem::path file);
    JournalCompaction(const JournalCompaction&) = delete;
    JournalCompaction& operator=(const JournalCompaction&) = delete;
    // Interrupts the step running and waits for the thread: the space not
    // yet given back stays free pages, and nothing else changes.
    ~JournalCompaction();

    // More was deleted: goes on until that is given back too, with the
    // actions of `evening` when given (an evening whose row is deleted).
    // False when the thread has ended already; a new one is then needed.
    bool again(std::optional<std::int64_t> evening = std::nullopt);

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
    // Deletes a chunk of the actions of evenings without a row; false when
    // there are none (left).
    bool deleteLeftOverActions(sqlite3* db);
    // Adds the evenings that have actions but no row (a program died
    // before it deleted them).
    void findLeftOvers(sqlite3* db);

    const std::filesystem::path file_;
    std::mutex mutex_;
    std::condition_variable changed_;
    sqlite3* db_ = nullptr;  // the thread's connection while it works, for the destructor to interrupt
    bool stopping_ = false;
    bool again_ = false;
    std::vector<std::int64_t> leftOver_;  // evenings whose actions are to be deleted
    std::optional<Result> result_;
    std::thread thread_;  // last: started once everything above is ready
};

}  // namespace tavolix
