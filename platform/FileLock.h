// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace tavolix {

struct FileLockOpening;

// An advisory lock on a small file of its own, held without waiting (flock
// on Linux, LockFileEx on Windows). The lock belongs to this open file, not
// to the process: two FileLocks on one file in one process exclude each
// other just like two programs, and the system drops the lock when the
// process ends, however it ends.
//
// Anybody who can write to the folder can put something else under the
// name: a FIFO or a device would make a plain open wait for ever, and a
// symbolic link would move the lock elsewhere. So the file is opened
// without waiting, never through a link, and kept only when it is a
// regular file.
class FileLock {
public:
    enum class Access {
        Take,  // read and write, created (owner only) when missing
        Look,  // read only, never created: works on a read-only folder
    };
    enum class Status { Opened, Missing, NotRegular, Failed };
    static FileLockOpening open(const std::filesystem::path& file, Access access);

    enum class Mode { Shared, Exclusive };
    enum class Result { Locked, Busy, Failed };
    // Takes the lock (or changes a lock held to `mode`) without waiting.
    // Failed sets errno.
    Result tryLock(Mode mode);
    void unlock();

    // Whether `file` still names this open file: on Linux it may have been
    // removed (and made anew) since it was opened. Windows keeps the name of
    // a file removed while open until the last handle closes.
    bool isNamedBy(const std::filesystem::path& file) const;

    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    // Closes the file, which drops the lock.
    ~FileLock();

private:
    explicit FileLock(std::intptr_t handle) : handle_(handle) {}
    void close();

    std::intptr_t handle_;
};

struct FileLockOpening {
    std::optional<FileLock> lock;  // set when Opened
    FileLock::Status status = FileLock::Status::Failed;
    int error = 0;  // errno value when Failed
};

}  // namespace tavolix
