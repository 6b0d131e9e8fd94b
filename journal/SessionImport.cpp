// SPDX-License-Identifier: GPL-3.0-or-later
#include "SessionImport.h"

namespace tavolix {

// The actions keep the order and count of the session's entries. All of them carry the same atMs,
// so their position, not their time, tells which came first.
ImportedEvening SessionImport::evening(const PermanenceSession& session, std::int32_t startBalance,
                                       std::int64_t atMs)
{
    ImportedEvening evening;
    evening.startBalance = startBalance;
    evening.casino = session.casino;
    evening.casinoTable = session.table;
    evening.playedOn = session.date;
    evening.actions.reserve(session.numbers.size());
    for (const Number n : session.numbers) {
        // ResetMark stands among the played numbers, so it is told apart before an entry becomes a
        // coup.
        evening.actions.push_back(n == PermanenceText::ResetMark ? JournalAction::reset(atMs)
                                                                  : JournalAction::numberPlayed(n, atMs));
    }
    return evening;
}

}  // namespace tavolix
