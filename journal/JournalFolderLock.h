// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>

#include "platform/FileLock.h"

namespace tavolix {

// Who has the journal file of a folder open for writing. Every such
// journal holds a shared lock on "journal-users.lock" for as long as it is
// open; a damaged file may be set aside (renamed, a new one started) only
// by a journal that gets that lock exclusively, that is while no other
// journal, of this program or another, records into the file.
//
// Opening is one at a time: "journal-open.lock" is held exclusively from
// the look at the file until the opener holds its shared lock, so two
// programs starting together cannot both find themselves alone.
//
// The locks (FileLock) belong to an open file, so two journals in one
// process count as two users, just like two programs.
class JournalFolderLock {
public:
    static constexpr const char* OpeningFile = "journal-open.lock";
    static constexpr const char* UsersFile = "journal-users.lock";

    // Waits for the other openers (a few seconds at most) and holds the
    // opening lock. Throws JournalError (Busy when another opener takes too
    // long).
    explicit JournalFolderLock(const std::filesystem::path& folder);
    JournalFolderLock(const JournalFolderLock&) = delete;
    JournalFolderLock& operator=(const JournalFolderLock&) = delete;
    // Releases whatever is held.
    ~JournalFolderLock();

    // While opening: whether no other journal has the file open (and no
    // evening lock of the folder is held, for programs that know no users
    // lock). When true, the users lock is held exclusively until opened().
    bool alone();
    // The file is open: holds the shared users lock for as long as this
    // object lives and lets the next opener in.
    void opened();

private:
    std::filesystem::path folder_;
    std::optional<FileLock> opening_;
    std::optional<FileLock> users_;
};

}  // namespace tavolix
