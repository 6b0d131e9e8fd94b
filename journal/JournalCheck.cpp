// SPDX-License-Identifier: GPL-3.0-or-later
#include "JournalCheck.h"

#include <sqlite3.h>
#include <utility>

#include "EveningJournal.h"
#include "JournalCheckMark.h"
#include "JournalFile.h"
#include "platform/ThreadPriority.h"

namespace tavolix {

// Runs the damage check of the journal file on a thread started by the constructor and hands over
// one result under mutex_. run() opens a connection, publishes it in db_ for the destructor to
// interrupt, and ends through finish(), which stores the result and wakes wait(). A stop or an
// exception on the way gives Verdict::None.
JournalCheck::JournalCheck(std::filesystem::path folder)
    : folder_(std::move(folder)), thread_([this] { run(); })
{
}

JournalCheck::~JournalCheck()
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
    thread_.join();
}

std::optional<JournalCheck::Result> JournalCheck::result() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return result_;
}

JournalCheck::Result JournalCheck::wait() const
{
    std::unique_lock<std::mutex> lock(mutex_);
    // result_ is never cleared once set, so a call after the end returns at once.
    ended_.wait(lock, [this] { return result_.has_value(); });
    return *result_;
}

void JournalCheck::finish(Result result)
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // On run()'s early returns the connection is still open here and closes only afterwards,
        // so the destructor cannot interrupt a closed one.
        db_ = nullptr;
        result_ = std::move(result);
    }
    ended_.notify_all();
}

void JournalCheck::run() noexcept
{
    Result result;
    try {
        // The player's window and typing go first.
        ThreadPriority::lowerToBackground();
        JournalFile::Database db = JournalFile::openForReading(folder_ / EveningJournal::FileName);
        bool stopped = false;
        {
            // One locked step for both: an earlier destructor is seen through stopping_, a later
            // one finds db_ set.
            const std::lock_guard<std::mutex> lock(mutex_);
            stopped = stopping_;
            if (!stopped) {
                db_ = db.get();
            }
        }
        if (stopped) {
            finish(Result{});
            return;
        }
        std::optional<std::string> damage;
        try {
            damage = JournalFile::damage(db.get());
        } catch (...) {
            finish(Result{});  // interrupted, or unreadable: no verdict
            return;
        }
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            db_ = nullptr;
        }
        // Closed before finish(), so whoever receives Damaged or Undamaged finds this connection
        // gone.
        db.reset();
        if (damage) {
            JournalCheckMark::markDamaged(folder_);
            result = Result{Verdict::Damaged, std::move(*damage)};
        } else {
            result = Result{Verdict::Undamaged, {}};
        }
    } catch (...) {
        result = Result{};
    }
    finish(std::move(result));
}

}  // namespace tavolix
