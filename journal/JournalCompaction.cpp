// SPDX-License-Identifier: GPL-3.0-or-later
#include "JournalCompaction.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <stdexcept>
#include <sqlite3.h>
#include <string>
#include <utility>

#include "JournalFile.h"
#include "SqliteStatement.h"
#include "platform/Utf8Path.h"

namespace tavolix {

namespace {

std::int64_t pragma(sqlite3* db, const char* name)
{
    SqliteStatement statement(db, (std::string("PRAGMA ") + name).c_str());
    return statement.step() ? statement.integer(0) : 0;
}

// SQLite's auto_vacuum values.
constexpr std::int64_t NoAutoVacuum = 0;
constexpr std::int64_t IncrementalVacuum = 2;

// Tries of a step that finds the file locked by a longer write (an import
// of another program), a pause apart: about a minute in all.
constexpr int BusyTries = 300;
constexpr int BusyPauseMs = 200;
constexpr int StepPauseMs = 5;

}  // namespace

JournalCompaction::JournalCompaction(std::filesystem::path file) : file_(std::move(file)), thread_([this] { run(); })
{
}

JournalCompaction::~JournalCompaction()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        // Safe from another thread while the connection is open; the
        // thread closes it only after clearing db_ under this lock.
        if (db_ != nullptr) {
            sqlite3_interrupt(db_);
        }
    }
    changed_.notify_all();
    thread_.join();
}

bool JournalCompaction::again(std::optional<std::int64_t> evening)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    if (result_) {
        return false;
    }
    again_ = true;
    if (evening) {
        leftOver_.push_back(*evening);
    }
    return true;
}

void JournalCompaction::findLeftOvers(sqlite3* db)
{
    // One seek per evening in the actions' key, not a pass over them.
    SqliteStatement next(db, "SELECT evening FROM actions WHERE evening > ? ORDER BY evening LIMIT 1");
    SqliteStatement known(db, "SELECT 1 FROM evenings WHERE id = ?");
    std::vector<std::int64_t> found;
    std::int64_t after = std::numeric_limits<std::int64_t>::min();
    for (;;) {
        next.reset();
        next.bind(1, after);
        if (!next.step()) {
            break;
        }
        after = next.integer(0);
        known.reset();
        known.bind(1, after);
        if (!known.step()) {
            found.push_back(after);
        }
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    for (const std::int64_t evening : found) {
        if (std::find(leftOver_.begin(), leftOver_.end(), evening) == leftOver_.end()) {
            leftOver_.push_back(evening);
        }
    }
}

bool JournalCompaction::deleteLeftOverActions(sqlite3* db)
{
    std::int64_t evening = 0;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (leftOver_.empty()) {
            return false;
        }
        evening = leftOver_.back();
    }
    // Never the actions of an evening that has its row.
    SqliteStatement remove(db,
                           "DELETE FROM actions WHERE evening = ?1 AND NOT EXISTS (SELECT 1 FROM evenings WHERE id = ?1) "
                           "AND seq IN (SELECT seq FROM actions WHERE evening = ?1 ORDER BY seq LIMIT ?2)");
    remove.bind(1, evening).bind(2, ChunkActions);
    remove.step();
    if (sqlite3_changes(db) < ChunkActions) {
        const std::lock_guard<std::mutex> lock(mutex_);
        std::erase(leftOver_, evening);
    }
    return true;
}

JournalCompaction::Result JournalCompaction::wait()
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return result_.has_value(); });
    return *result_;
}

bool JournalCompaction::pause(int ms)
{
    std::unique_lock<std::mutex> lock(mutex_);
    return !changed_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_; });
}

void JournalCompaction::run() noexcept
{
    Result result;
    JournalFile::Database db;
    try {
        // At the program's own priority: a step holds the write lock, and a
        // thread put behind the rest of the machine could hold it past the
        // busy timeout of a coup. The pause between the steps leaves the
        // lock to the coups.
        db = JournalFile::open(Utf8Path::text(file_), SQLITE_OPEN_READWRITE);
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) {
                throw std::runtime_error("stopped");
            }
            db_ = db.get();
        }
        // Its commits without a flush to the disk, which can stall for
        // hundreds of milliseconds on a busy disk while the write lock is
        // held; the file stays whole in any case, and a step lost with the
        // power is done again with the next deleted evening.
        SqliteStatement::execute(db.get(), "PRAGMA synchronous = NORMAL");
        const auto stopped = [this] {
            const std::lock_guard<std::mutex> lock(mutex_);
            return stopping_;
        };
        result.pagesBefore = pragma(db.get(), "page_count");
        int busy = 0;
        bool lookedForLeftOvers = false;
        while (!stopped()) {
            try {
                if (!lookedForLeftOvers) {
                    findLeftOvers(db.get());
                    lookedForLeftOvers = true;
                }
                if (deleteLeftOverActions(db.get())) {
                    busy = 0;
                    if (!pause(StepPauseMs)) {
                        break;
                    }
                    continue;
                }
                const std::int64_t free = pragma(db.get(), "freelist_count");
                const std::int64_t mode = pragma(db.get(), "auto_vacuum");
                const bool convert = mode == NoAutoVacuum && free > 0 &&
                                     pragma(db.get(), "page_count") - free <= ConvertPages;
                if (free > 0 && convert) {
                    // The pages of the deletes copied into the file first,
                    // outside the rewrite's lock.
                    sqlite3_wal_checkpoint_v2(db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
                    SqliteStatement::execute(db.get(), "PRAGMA auto_vacuum = INCREMENTAL; VACUUM");
                    result.converted = true;
                } else if (free > 0 && mode == IncrementalVacuum) {
                    SqliteStatement::execute(
                        db.get(), ("PRAGMA incremental_vacuum(" + std::to_string(StepPages) + ")").c_str());
                    if (!pause(StepPauseMs)) {
                        break;
                    }
                } else {
                    // Nothing (more) to give back now, unless more was
                    // deleted meanwhile.
                    const std::lock_guard<std::mutex> lock(mutex_);
                    if (!again_ || stopping_) {
                        break;
                    }
                    again_ = false;
                }
                busy = 0;
            } catch (...) {
                if ((sqlite3_errcode(db.get()) & 0xff) != SQLITE_BUSY || ++busy > BusyTries || !pause(BusyPauseMs)) {
                    break;  // stopped, or the file cannot be written now: the pages stay free
                }
            }
        }
        // The file itself becomes shorter with the checkpoint that copies
        // the last step into it; one that cannot finish now (a reader of
        // another program) leaves it to SQLite's next checkpoint.
        if (!stopped()) {
            sqlite3_wal_checkpoint_v2(db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            result.pagesAfter = pragma(db.get(), "page_count");
            result.freeAfter = pragma(db.get(), "freelist_count");
        }
    } catch (...) {
        // No connection, or interrupted: nothing changes.
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        db_ = nullptr;
        result_ = result;
    }
    db.reset();
    changed_.notify_all();
}

}  // namespace tavolix
