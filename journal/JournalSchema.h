// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct sqlite3;

namespace tavolix {

// The tables of the journal file and how a file of an older version is
// brought up to the current one. The version is SQLite's user_version.
class JournalSchema {
public:
    static constexpr int Version = 5;

    // The version the file says it has (0 for a new, empty file).
    static int versionOf(sqlite3* db);
    // Creates the tables, or adds what a file of an older version lacks, in
    // one transaction. Throws JournalError (NewerVersion) for a file of a
    // newer version, SqliteError's errors otherwise.
    static void migrate(sqlite3* db);
};

}  // namespace tavolix
