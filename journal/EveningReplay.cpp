// SPDX-License-Identifier: GPL-3.0-or-later
#include "EveningReplay.h"

namespace tavolix {

// Rebuilds a game session by feeding recorded actions, in order, to the engine. replayEvening()
// starts the session with the opening balance, hands each action to replayAction() and uses the
// returned step to keep the list of standing actions: a play appends, an undo removes the last, a
// skip is only counted.
ReplayStep replayAction(GameSession& session, const JournalAction& action)
{
    if (!action.recordable()) {
        return ReplayStep::Skipped;
    }
    switch (action.kind) {
    case JournalAction::Kind::Number:
        session.playNumber(static_cast<Number>(action.number));
        return ReplayStep::Played;
    case JournalAction::Kind::Reset:
        session.reset();
        return ReplayStep::Played;
    case JournalAction::Kind::StartBalance:
        // A truthy result here means the text was refused, the reverse of undo() below, so the two
        // branches are swapped.
        return session.setStartBalance(action.text) ? ReplayStep::Skipped : ReplayStep::Played;
    case JournalAction::Kind::Undo:
        return session.undo() ? ReplayStep::Undone : ReplayStep::Skipped;
    }
    return ReplayStep::Skipped;
}

ReplayResult replayEvening(std::span<const JournalAction> actions, std::int32_t startBalance)
{
    ReplayResult result;
    GameSession& session = result.session;
    session.startUp(startBalance);
    for (const JournalAction& action : actions) {
        switch (replayAction(session, action)) {
        case ReplayStep::Played:
            result.standing.push_back(action);
            break;
        case ReplayStep::Undone:
            // Every action the session can take back stands in the list.
            result.standing.pop_back();
            break;
        case ReplayStep::Skipped:
            ++result.skipped;
            break;
        }
    }
    return result;
}

}  // namespace tavolix
