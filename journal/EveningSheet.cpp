// SPDX-License-Identifier: GPL-3.0-or-later
#include "EveningSheet.h"

#include "EveningReplay.h"
#include "permanence/Number.h"
#include "stats/EveningAccount.h"

namespace tavolix {

// Builds the sheet in two passes: replayEvening() settles the undos and gives the session for the
// figures, then a second session plays the standing actions to catch each coup as it falls. Resets
// and balance changes are held in two local variables until the next coup takes them, or the end
// of the sheet does.
EveningSheet EveningSheet::of(const EveningInfo& info, std::span<const JournalAction> actions)
{
    EveningSheet sheet;
    sheet.info = info;
    const ReplayResult replay = replayEvening(actions, info.startBalance);
    sheet.figures = EveningAccount::of(replay.session, info.limits);

    // The standing actions once more, coup by coup, to know what came
    // between the coups.
    GameSession session;
    session.startUp(info.startBalance);
    bool reset = false;
    std::optional<std::int32_t> startBalance;
    for (const JournalAction& action : replay.standing) {
        switch (action.kind) {
        case JournalAction::Kind::Number:
            if (sheet.coups.empty()) {
                sheet.startBalance = session.game().bank().Anfangssaldo();
                startBalance.reset();  // the evening's own start, no change during it
            }
            session.playNumber(static_cast<Number>(action.number));
            sheet.coups.push_back({session.coups().back(), reset, startBalance});
            // Both marks are cleared once a coup carries them, so the next coup shows only what
            // came after this one.
            reset = false;
            startBalance.reset();
            break;
        case JournalAction::Kind::Reset:
            session.reset();
            reset = true;
            break;
        case JournalAction::Kind::StartBalance:
            session.setStartBalance(action.text);
            // Read back from the bank, since the action holds only the player's text.
            startBalance = session.game().bank().Anfangssaldo();
            break;
        case JournalAction::Kind::Undo:
            break;  // none among the standing actions
        }
    }
    // Without a coup, the last balance set counts as the evening's own start, not as a change at
    // its end.
    if (sheet.coups.empty()) {
        sheet.startBalance = session.game().bank().Anfangssaldo();
        startBalance.reset();
    }
    sheet.resetAtEnd = reset;
    sheet.startBalanceAtEnd = startBalance;
    return sheet;
}

double EveningSheet::fairResult() const
{
    // Computed in floating point to keep fractions: 37 pieces give -1, 10 pieces about -0.27.
    return -static_cast<double>(figures.piecesStaked) / static_cast<double>(WheelNumbers);
}

}  // namespace tavolix
