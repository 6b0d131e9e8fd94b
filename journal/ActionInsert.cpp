// SPDX-License-Identifier: GPL-3.0-or-later
#include "ActionInsert.h"

#include "ActionCode.h"

namespace tavolix {

// Writes one action as a row of the actions table through a statement that is reused: run() resets
// it, binds all five parameters and steps it, leaving text NULL unless a start balance brings one.
ActionInsert::ActionInsert(sqlite3* db)
    : insert_(db, "INSERT INTO actions (evening, seq, code, at, text) VALUES (?, ?, ?, ?, ?)")
{
}

void ActionInsert::run(std::int64_t evening, std::int64_t seq, const JournalAction& action)
{
    insert_.reset();
    insert_.bind(1, evening).bind(2, seq).bind(3, ActionCode::encode(action)).bind(4, action.timeMs);
    if (action.kind == JournalAction::Kind::StartBalance) {
        insert_.bind(5, action.text);
    } else {
        insert_.bindNull(5);
    }
    insert_.step();
}

}  // namespace tavolix
