// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "JournalFile.h"
#include "JournalFolderLock.h"

namespace tavolix {

// The journal file of a folder made ready for recording: the folder and
// the file created, the file checked now or left to be checked after the
// open, a damaged one set aside, an old one migrated, in WAL mode. For
// EveningJournal::open(). Throws JournalError.
struct JournalOpening {
    JournalFile::Database db;
    // Held from before the look at the file; opened() once the journal
    // stands.
    std::unique_ptr<JournalFolderLock> users;
    // Not trusted and not checked yet: to be checked now that it is open
    // (JournalCheck).
    bool checkLater = false;
    // As EveningJournal::Opened says.
    bool damaged = false;
    std::filesystem::path keptDamagedFile;
    bool inUseElsewhere = false;

    // `newer` words the error for a file of a newer schema version.
    static JournalOpening forRecording(const std::filesystem::path& folder,
                                       const std::function<std::string(int)>& newer);
};

}  // namespace tavolix
