// SPDX-License-Identifier: GPL-3.0-or-later
#include "SqliteTransaction.h"

#include <sqlite3.h>

#include "SqliteStatement.h"

namespace tavolix {

SqliteTransaction::SqliteTransaction(sqlite3* db) : db_(db)
{
    SqliteStatement::execute(db, "BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction()
{
    // The result is ignored: a destructor must not throw, and SQLite may have rolled back by
    // itself after an error.
    if (!committed_) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void SqliteTransaction::commit()
{
    SqliteStatement::execute(db_, "COMMIT");
    // Reached only when COMMIT succeeded; after a commit that throws, the destructor still rolls
    // back.
    committed_ = true;
}

}  // namespace tavolix
