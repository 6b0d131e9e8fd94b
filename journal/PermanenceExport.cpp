// SPDX-License-Identifier: GPL-3.0-or-later
#include "PermanenceExport.h"

#include "EveningReplay.h"
#include "LocalTime.h"

namespace tavolix {

namespace {

constexpr const char* TimeFormat = "%Y-%m-%d %H:%M";

}  // namespace

std::string PermanenceExport::text(const EveningInfo& info, std::span<const JournalAction> actions)
{
    std::string out =
        "# Tavolix evening " + std::to_string(info.id) + ", " + LocalTime::text(info.startedAtMs, TimeFormat);
    if (info.endedAtMs) {
        out += " to " + LocalTime::text(*info.endedAtMs, TimeFormat);
    } else {
        out += ", not ended";
    }
    out += ", start balance " + std::to_string(info.startBalance) + "\n";

    const ReplayResult replay = replayEvening(actions, info.startBalance);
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
