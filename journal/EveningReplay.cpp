// SPDX-License-Identifier: GPL-3.0-or-later
#include "EveningReplay.h"

namespace tavolix {

// Replays the list in one pass, with `standing` kept in step with the session's undo history: each
// action played is pushed, and each successful undo pops the last.
ReplayResult replayEvening(std::span<const JournalAction> actions, std::int32_t startBalance)
{
    ReplayResult result;
    GameSession& session = result.session;
    session.startUp(startBalance);
    for (const JournalAction& action : actions) {
        if (!action.recordable()) {
            ++result.skipped;
            continue;
        }
        bool played = false;
        switch (action.kind) {
        case JournalAction::Kind::Number:
            session.playNumber(static_cast<Number>(action.number));
            played = true;
            break;
        case JournalAction::Kind::Reset:
            session.reset();
            played = true;
            break;
        case JournalAction::Kind::StartBalance:
            // setStartBalance() returns a value when it refuses the text, so an empty result means
            // played.
            played = !session.setStartBalance(action.text).has_value();
            break;
        case JournalAction::Kind::Undo:
            if (session.undo()) {
                // Every action the session can take back stands in the list.
                result.standing.pop_back();
                // Bypasses the count below: a successful undo is neither standing nor skipped. One
                // number followed by two undos leaves `standing` empty and `skipped` at 1.
                continue;
            }
            break;
        }
        if (played) {
            result.standing.push_back(action);
        } else {
            ++result.skipped;
        }
    }
    return result;
}

}  // namespace tavolix
