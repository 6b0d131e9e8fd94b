// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "JournalError.h"

struct sqlite3;

namespace tavolix {

// A failure SQLite reported, as the facts a player's message needs: which
// file, and the system's reason where SQLite had one (a full disk, no
// permission), or that the file is locked or damaged.
class SqliteError {
public:
    // SQLite's own words for the result code `code` of `db` (may be null).
    static std::string english(sqlite3* db, int code);
    // The error to throw; `reason` replaces english() when given.
    static JournalError from(sqlite3* db, int code, const std::string& reason = {});
};

}  // namespace tavolix
