// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace tavolix {

// One prepared SQL statement of the journal, finalized when it goes out of
// scope. Every failure throws (SqliteError::from), so no caller can
// overlook one.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const char* sql);
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    ~SqliteStatement();

    SqliteStatement& bind(int index, std::int64_t value);
    SqliteStatement& bind(int index, const std::optional<std::int64_t>& value);
    SqliteStatement& bind(int index, const std::string& text);
    SqliteStatement& bindNull(int index);

    // True while there is a row.
    bool step();
    // Ready to run again, with new bindings.
    void reset();

    std::int64_t integer(int column) const;
    std::optional<std::int64_t> optionalInteger(int column) const;
    std::string text(int column) const;

    // Runs statements without results (schema, pragmas, transactions).
    static void execute(sqlite3* db, const char* sql);

private:
    void check(int rc);

    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

}  // namespace tavolix
