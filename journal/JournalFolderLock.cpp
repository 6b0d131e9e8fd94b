// SPDX-License-Identifier: GPL-3.0-or-later
#include "JournalFolderLock.h"

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "EveningLock.h"
#include "JournalError.h"
#include "LockFile.h"
#include "platform/Utf8Path.h"

namespace tavolix {

namespace {

// Another opener holds the opening lock only while it checks the file; a
// program that holds it longer is stuck, and waiting for it would freeze
// the window.
constexpr auto OpeningWait = std::chrono::seconds(5);
constexpr auto OpeningPoll = std::chrono::milliseconds(10);

// Without waiting: true when taken, false when somebody else holds it.
bool tryLock(FileLock& lock, FileLock::Mode mode, const std::filesystem::path& file)
{
    switch (lock.tryLock(mode)) {
    case FileLock::Result::Locked:
        return true;
    case FileLock::Result::Busy:
        return false;
    case FileLock::Result::Failed:
        break;
    }
    throw JournalError(JournalFailure::Operation::Lock, file, errno);
}


// Whether a running program holds the lock of one of the folder's evenings.
bool eveningLockHeld(const std::filesystem::path& folder)
{
    std::error_code error;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = Utf8Path::text(entry.path().filename());
        if (name.starts_with("evening-") && name.ends_with(".lock") && EveningLock::isHeld(entry.path())) {
            return true;
        }
    }
    if (error) {
        throw JournalError(JournalFailure::Operation::OpenFile, folder, error.value());
    }
    return false;
}

}  // namespace

JournalFolderLock::JournalFolderLock(const std::filesystem::path& folder) : folder_(folder)
{
    const std::filesystem::path opening = folder / OpeningFile;
    opening_ = LockFile::take(opening);
    const auto deadline = std::chrono::steady_clock::now() + OpeningWait;
    while (!tryLock(*opening_, FileLock::Mode::Exclusive, opening)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            throw JournalError(JournalFailure::Operation::Busy, opening, 0);
        }
        std::this_thread::sleep_for(OpeningPoll);
    }
    users_ = LockFile::take(folder / UsersFile);
}

JournalFolderLock::~JournalFolderLock() = default;

bool JournalFolderLock::alone()
{
    // Only openers take the users lock exclusively, and only while they
    // hold the opening lock: nobody can slip in between this look and the
    // rename that follows it.
    if (!tryLock(*users_, FileLock::Mode::Exclusive, folder_ / UsersFile)) {
        return false;
    }
    if (eveningLockHeld(folder_)) {
        users_->unlock();
        return false;
    }
    return true;
}

void JournalFolderLock::opened()
{
    // A shared lock cannot be refused now: the exclusive ones are taken
    // only under the opening lock, which this object still holds.
    if (!tryLock(*users_, FileLock::Mode::Shared, folder_ / UsersFile)) {
        throw JournalError(JournalFailure::Operation::Busy, folder_ / UsersFile, 0);
    }
    opening_.reset();
}

}  // namespace tavolix
