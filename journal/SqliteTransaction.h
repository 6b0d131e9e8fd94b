// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct sqlite3;

namespace tavolix {

// A write transaction of the journal, rolled back unless committed. Taken
// at once (BEGIN IMMEDIATE), so that two programs never both read and then
// both try to write.
class SqliteTransaction {
public:
    explicit SqliteTransaction(sqlite3* db);
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;
    ~SqliteTransaction();

    void commit();

private:
    sqlite3* db_;
    bool committed_ = false;
};

}  // namespace tavolix
