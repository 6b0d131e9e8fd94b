// SPDX-License-Identifier: GPL-3.0-or-later
#include "SqliteStatement.h"

#include <sqlite3.h>

#include "SqliteError.h"

namespace tavolix {

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql) : db_(db)
{
    // The length -1 makes SQLite read up to the terminating zero. Only the first statement in sql
    // is compiled.
    const int rc = sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr);
    if (rc != SQLITE_OK) {
        // The destructor does not run when the constructor throws; SQLite leaves statement_ null
        // on failure, so there is nothing to finalize.
        throw SqliteError::from(db, rc);
    }
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(statement_);
}

// Parameters count from 1, while the columns read by integer() and text() count from 0.
SqliteStatement& SqliteStatement::bind(int index, std::int64_t value)
{
    check(sqlite3_bind_int64(statement_, index, value));
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, const std::optional<std::int64_t>& value)
{
    check(value ? sqlite3_bind_int64(statement_, index, *value) : sqlite3_bind_null(statement_, index));
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, const std::string& text)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes before it returns, so a temporary string may be
    // bound.
    check(sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    return *this;
}

SqliteStatement& SqliteStatement::bindNull(int index)
{
    check(sqlite3_bind_null(statement_, index));
    return *this;
}

bool SqliteStatement::step()
{
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    throw SqliteError::from(db_, rc);
}

void SqliteStatement::reset()
{
    // The error of the last step() was thrown there already.
    sqlite3_reset(statement_);
    // sqlite3_reset keeps the old bindings. Once cleared, a parameter that is not bound again is
    // NULL instead of the last run's value.
    sqlite3_clear_bindings(statement_);
}

std::int64_t SqliteStatement::integer(int column) const
{
    return sqlite3_column_int64(statement_, column);
}

std::optional<std::int64_t> SqliteStatement::optionalInteger(int column) const
{
    // sqlite3_column_int64 gives 0 for NULL, so the type is asked first to keep the two apart.
    if (sqlite3_column_type(statement_, column) == SQLITE_NULL) {
        return std::nullopt;
    }
    return integer(column);
}

std::string SqliteStatement::text(int column) const
{
    // The text is fetched before its length, because fetching may convert the value to UTF-8 and
    // sqlite3_column_bytes then counts the converted bytes.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return bytes == nullptr
               ? std::string()
               : std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

void SqliteStatement::execute(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        // The message is copied before it is freed.
        std::string reason = message != nullptr ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        throw SqliteError::from(db, rc, reason);
    }
}

void SqliteStatement::check(int rc)
{
    if (rc != SQLITE_OK) {
        throw SqliteError::from(db_, rc);
    }
}

}  // namespace tavolix
