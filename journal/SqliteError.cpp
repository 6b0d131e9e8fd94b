// SPDX-License-Identifier: GPL-3.0-or-later
#include "SqliteError.h"

#include <cerrno>
#include <sqlite3.h>

namespace tavolix {

std::string SqliteError::english(sqlite3* db, int code)
{
    // The connection's message belongs to its latest call, so it is used only while that call's
    // code is still the one asked about.
    if (db != nullptr && sqlite3_errcode(db) == code) {
        return sqlite3_errmsg(db);
    }
    return sqlite3_errstr(code);
}

JournalError SqliteError::from(sqlite3* db, int code, const std::string& reason)
{
    using Operation = JournalFailure::Operation;
    // SQLite has no file name for a database in memory; the path then stays empty.
    const char* name = db != nullptr ? sqlite3_db_filename(db, "main") : nullptr;
    JournalFailure failure{Operation::ReadWrite, name != nullptr ? name : "", 0};
    const int systemError = db != nullptr ? sqlite3_system_errno(db) : 0;
    // The low byte of an extended code is its primary code: SQLITE_IOERR_WRITE is 778, or 0x30a,
    // and 0x30a & 0xff gives 10, SQLITE_IOERR.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        failure.operation = Operation::Busy;
        break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        failure.operation = Operation::Damaged;
        break;
    case SQLITE_FULL:
        failure.errorNumber = ENOSPC;
        break;
    case SQLITE_NOMEM:
        failure.errorNumber = ENOMEM;
        break;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        failure.errorNumber = EACCES;
        break;
    case SQLITE_READONLY:
        // SQLite can refuse a write without a failed system call; EROFS then gives the message its
        // reason.
        failure.errorNumber = systemError != 0 ? systemError : EROFS;
        break;
    case SQLITE_CANTOPEN:
        failure.operation = Operation::OpenFile;
        failure.errorNumber = systemError;
        break;
    case SQLITE_IOERR:
        failure.errorNumber = systemError;
        break;
    default:
        // Without a path there is no file the message could name.
        failure.operation = failure.path.empty() ? Operation::Other : Operation::ReadWrite;
        break;
    }
    return JournalError(reason.empty() ? english(db, code) : reason, std::move(failure));
}

}  // namespace tavolix
