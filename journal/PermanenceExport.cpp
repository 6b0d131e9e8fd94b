// SPDX-License-Identifier: GPL-3.0-or-later
#include "PermanenceExport.h"

#include <algorithm>
#include <vector>

#include "EveningReplay.h"
#include "LocalTime.h"

namespace tavolix {

namespace {

constexpr const char* TimeFormat = "%d.%m.%Y %H:%M";

// The start balance the evening's first coup was played with: the last one
// set before it. A start balance set before any number is the evening's
// real beginning, not a change during it. Without a coup, the one in force
// now.
std::int32_t startBalanceAtFirstCoup(const EveningInfo& info, const std::vector<JournalAction>& standing)
{
    const auto firstNumber = std::find_if(standing.begin(), standing.end(),
                                          [](const JournalAction& a) { return a.kind == JournalAction::Kind::Number; });
    const std::span<const JournalAction> before(standing.begin(), firstNumber);
    return replayEvening(before, info.startBalance).session.game().bank().Anfangssaldo();
}

}  // namespace

std::string PermanenceExport::text(const EveningInfo& info, std::span<const JournalAction> actions)
{
    const ReplayResult replay = replayEvening(actions, info.startBalance);
    std::string out = "# Tavolix-Abend " + std::to_string(info.id) + ", Tisch " + std::to_string(info.table) + ", " +
                      LocalTime::text(info.startedAtMs, TimeFormat);
    if (info.endedAtMs) {
        out += " bis " + LocalTime::text(*info.endedAtMs, TimeFormat);
    } else {
        out += ", nicht beendet";
    }
    out += ", Anfangssaldo " + std::to_string(startBalanceAtFirstCoup(info, replay.standing)) + "\n";

    std::size_t onLine = 0;
    for (const JournalAction& action : replay.standing) {
        if (action.kind == JournalAction::Kind::Reset) {
            out += onLine > 0 ? "\nR\n" : "R\n";
            onLine = 0;
        } else if (action.kind == JournalAction::Kind::Number) {
            out += onLine > 0 ? " " : "";
            out += std::to_string(action.number);
            if (++onLine == NumbersPerLine) {
                out += '\n';
                onLine = 0;
            }
        }
    }
    if (onLine > 0) {
        out += '\n';
    }
    return out;
}

}  // namespace tavolix
