// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlayedEvening.h"

#include "EveningReplay.h"

namespace tavolix {

// Keeps one session and its account in step, action by action. The session is started with the
// balance before any action plays.
PlayedEvening::PlayedEvening(std::int32_t startBalance, const EveningLimits& limits)
    : account_(startBalance, limits)
{
    session_.startUp(startBalance);
}

void PlayedEvening::play(const JournalAction& action)
{
    if (replayAction(session_, action) == ReplayStep::Skipped) {
        ++skipped_;
    }
    account_.follow(session_);
}

EveningFigures PlayedEvening::figures() const
{
    // Takes the start balance the session's bank holds now, not the constructor's.
    return account_.figures(session_.game().bank().Anfangssaldo());
}

}  // namespace tavolix
