// SPDX-License-Identifier: GPL-3.0-or-later
#include "JournalOpening.h"

#include <optional>
#include <sqlite3.h>

#include "DataDirectory.h"
#include "EveningJournal.h"
#include "JournalCheckMark.h"
#include "JournalError.h"
#include "JournalSchema.h"
#include "SqliteStatement.h"
#include "platform/Utf8Path.h"

namespace tavolix {

namespace {

void refuseNewer(const std::filesystem::path& file, int version, const std::function<std::string(int)>& newer)
{
    if (version > EveningJournal::SchemaVersion) {
        throw JournalError(newer(version), {JournalFailure::Operation::NewerVersion, file, 0});
    }
}

// The file opened for recording without its check; null when it cannot
// wait for the check: SQLite cannot read it (no database, or its first
// page damaged), or it is to be migrated (nothing is written into a file
// before it is known undamaged). Looked at first through a read-only
// connection, which leaves a file SQLite cannot read and its -wal as they
// are when it closes.
JournalFile::Database openUnchecked(const std::filesystem::path& file, const std::function<std::string(int)>& newer)
{
    int version = 0;
    try {
        version = JournalSchema::versionOf(JournalFile::open(Utf8Path::text(file), SQLITE_OPEN_READONLY).get());
    } catch (const std::exception&) {
        return nullptr;
    }
    refuseNewer(file, version, newer);
    if (version != EveningJournal::SchemaVersion) {
        return nullptr;
    }
    return JournalFile::open(Utf8Path::text(file), SQLITE_OPEN_READWRITE);
}

}  // namespace

JournalOpening JournalOpening::forRecording(const std::filesystem::path& folder,
                                            const std::function<std::string(int)>& newer)
{
    const std::filesystem::path file = folder / EveningJournal::FileName;
    JournalOpening ready;
    DataDirectory::prepare(folder);
    ready.users = std::make_unique<JournalFolderLock>(folder);
    JournalFile::create(file);
    // A file that is not trusted (the start after a crash, or beside
    // another program) is checked after the open, while the player plays:
    // the check reads every page, and the window would wait longer for it
    // with every evening in the file. Checked first, as before, only what
    // cannot wait: a file a check found damaged (set aside now), and what
    // openUnchecked() leaves.
    const bool trusted = JournalCheckMark::trusts(folder);
    if (!trusted && !JournalCheckMark::foundDamaged(folder)) {
        ready.db = openUnchecked(file, newer);
        ready.checkLater = ready.db != nullptr;
    }
    if (!ready.db) {
        // Checked through a read-only connection, which leaves a damaged
        // file and its -wal as they are when it closes.
        std::optional<std::string> damaged;
        if (!trusted) {
            damaged = JournalFile::damage(JournalFile::open(Utf8Path::text(file), SQLITE_OPEN_READONLY).get());
        }
        if (damaged) {
            ready.damaged = true;
            // Never from under a program that records into it: its evening
            // would go on in the kept file, out of sight. It stays in place
            // then, and is set aside by the next program that is alone.
            if (ready.users->alone()) {
                ready.keptDamagedFile = JournalFile::keepDamaged(file);
                JournalCheckMark::forgetDamage(folder);
                JournalFile::create(file);
            } else {
                ready.inUseElsewhere = true;
            }
        } else if (!trusted) {
            JournalCheckMark::forgetDamage(folder);
        }
        ready.db = JournalFile::open(Utf8Path::text(file), SQLITE_OPEN_READWRITE);
        refuseNewer(file, JournalSchema::versionOf(ready.db.get()), newer);
    }
    // A new file gives the space of deleted evenings back in steps
    // (JournalCompaction); this can be chosen only before its first page
    // is written, which the change to WAL does.
    if (JournalSchema::versionOf(ready.db.get()) == 0) {
        SqliteStatement::execute(ready.db.get(), "PRAGMA auto_vacuum = INCREMENTAL");
    }
    SqliteStatement::execute(ready.db.get(), "PRAGMA journal_mode = WAL");
    SqliteStatement::execute(ready.db.get(), "PRAGMA synchronous = FULL");
    if (JournalSchema::versionOf(ready.db.get()) != EveningJournal::SchemaVersion) {
        JournalSchema::migrate(ready.db.get());
    }
    return ready;
}

}  // namespace tavolix
