// SPDX-License-Identifier: GPL-3.0-or-later
#include "EveningOffer.h"

#include <span>
#include <utility>

#include "journal/EveningReplay.h"
#include "stats/EveningAccount.h"

namespace tavolix {

// Turns a stored evening into an offer: its actions are replayed into a session, except that a
// final undo is held back and run on that session, so what it took back stays known.
EveningOffer EveningOffer::replay(UnfinishedEvening evening)
{
    std::span<const JournalAction> actions(evening.actions);
    const bool undoLast = !actions.empty() && actions.back().kind == JournalAction::Kind::Undo;
    // With the actions 17, 4, undo, the replay gets 17 and 4, and the undo then hands back the 4.
    ReplayResult replayed =
        replayEvening(undoLast ? actions.first(actions.size() - 1) : actions, evening.info.startBalance);
    std::optional<GameSession::Undone> undone;
    if (undoLast) {
        undone = replayed.session.undo();
    }
    return EveningOffer{std::move(evening), std::move(replayed.session), std::move(undone)};
}

std::int64_t EveningOffer::balance() const
{
    return EveningAccount::of(session, evening.info.limits).finalBalance;
}

}  // namespace tavolix
