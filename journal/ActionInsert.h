// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "JournalAction.h"
#include "SqliteStatement.h"

struct sqlite3;

namespace tavolix {

// The statement that records one action of an evening into the journal
// file, prepared once for as many actions as are recorded with it.
// Throws SqliteError's errors.
class ActionInsert {
public:
    explicit ActionInsert(sqlite3* db);

    // Records `action` as action `seq` of `evening`.
    void run(std::int64_t evening, std::int64_t seq, const JournalAction& action);

private:
    SqliteStatement insert_;
};

}  // namespace tavolix
