// SPDX-License-Identifier: GPL-3.0-or-later
#include "ActionCode.h"

#include <stdexcept>

namespace tavolix {

// Turns an action into one integer and back. encode refuses an action that is not recordable()
// before it picks a code, since a number 37 would otherwise read back as a reset; decode refuses
// nothing. The time and the text travel beside the code, and decode uses the text for a start
// balance only.
std::int64_t ActionCode::encode(const JournalAction& action)
{
    if (!action.recordable()) {
        throw std::invalid_argument(action.kind == JournalAction::Kind::Number
                                        ? "not a roulette number: " + std::to_string(action.number)
                                        : std::string("unknown action kind"));
    }
    switch (action.kind) {
    case JournalAction::Kind::Number:
        break;
    case JournalAction::Kind::Reset:
        return Reset;
    case JournalAction::Kind::StartBalance:
        return StartBalance;
    case JournalAction::Kind::Undo:
        return Undo;
    }
    return action.number;
}

JournalAction ActionCode::decode(std::int64_t code, std::int64_t timeMs, std::string text)
{
    switch (code) {
    case Reset:
        return JournalAction::reset(timeMs);
    case StartBalance:
        return JournalAction::startBalance(text, timeMs);
    case Undo:
        return JournalAction::undo(timeMs);
    default:
        return {JournalAction::Kind::Number, code, {}, timeMs};
    }
}

}  // namespace tavolix
