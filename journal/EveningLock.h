// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/FileLock.h"

namespace tavolix {

// The sign that a running program records an evening: an advisory lock
// (FileLock) on a file of its own beside the database, held for as long as the
// evening is open. The system drops it when the process ends, however it
// ends, so an evening that is neither ended nor locked belongs to a program
// that died.
//
// The locks belong to an open file, not to the process: two journals in
// one process exclude each other just like two programs.
class EveningLock {
public:
    static std::filesystem::path pathFor(const std::filesystem::path& folder, std::int64_t evening);

    // Takes the lock without waiting, creating the file (mode 0600) when
    // missing. Nothing when another open file holds it. Throws JournalError
    // when the file cannot be created or opened, or is no regular file
    // (LockFile).
    static std::optional<EveningLock> take(const std::filesystem::path& file);

    // Whether some open file holds the lock now (a missing file is not
    // held). Creates nothing; works on a read-only folder. Throws
    // JournalError for a file that is no regular file or cannot be opened.
    static bool isHeld(const std::filesystem::path& file);

    EveningLock(EveningLock&& other) noexcept;
    EveningLock& operator=(EveningLock&& other) = delete;
    EveningLock(const EveningLock&) = delete;
    EveningLock& operator=(const EveningLock&) = delete;
    // Releases the lock; the file stays.
    ~EveningLock();

    // Removes the file, then releases the lock: for an evening that is
    // over, whose lock nobody needs again.
    void releaseAndRemove();

private:
    EveningLock(FileLock lock, std::filesystem::path file) : lock_(std::move(lock)), file_(std::move(file)) {}

    std::optional<FileLock> lock_;
    std::filesystem::path file_;
};

}  // namespace tavolix
