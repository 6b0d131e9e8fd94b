// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

struct sqlite3;

namespace tavolix {

// SQLite's quick check of a journal file that is already open for
// recording, on a thread of its own through a read-only connection of its
// own: it reads every page, so it takes longer with every evening in the
// file, and the window must not wait for it. It reads one snapshot of the
// file (the journal is in WAL mode), so the evening recorded meanwhile
// neither blocks it nor is blocked by it.
//
// A file found damaged is marked so (JournalCheckMark::markDamaged()) by
// the thread itself, before its result is given: a program that quits
// right after still leaves the next start the word to check first.
//
// Start it only once the recording connection is open (the -wal beside the
// file tells JournalFile::openForReading() not to read it as immutable).
class JournalCheck {
public:
    enum class Verdict {
        Undamaged,
        Damaged,
        None,  // no verdict: stopped, or the file could not be read (the close checks it again)
    };
    struct Result {
        Verdict verdict = Verdict::None;
        std::string damage;  // Damaged: what is wrong, in English
    };

    // Starts checking the journal file of `folder`.
    explicit JournalCheck(std::filesystem::path folder);
    JournalCheck(const JournalCheck&) = delete;
    JournalCheck& operator=(const JournalCheck&) = delete;
    // Interrupts a check still running and waits for its thread: quitting
    // never waits for the whole file.
    ~JournalCheck();

    // The result once the check has ended; nothing while it runs.
    std::optional<Result> result() const;
    // Waits for the end of the check.
    Result wait() const;

private:
    void run() noexcept;
    void finish(Result result);

    const std::filesystem::path folder_;
    mutable std::mutex mutex_;
    mutable std::condition_variable ended_;
    sqlite3* db_ = nullptr;  // the thread's connection while it checks, for the destructor to interrupt
    bool stopping_ = false;
    std::optional<Result> result_;
    std::thread thread_;  // last: started once everything above is ready
};

}  // namespace tavolix
