// SPDX-License-Identifier: GPL-3.0-or-later
#include "PermanenceExport.h"

#include <ctime>

#include "EveningReplay.h"

namespace tavolix {

namespace {

std::string localTime(std::int64_t ms)
{
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

}  // namespace

std::string PermanenceExport::text(const EveningInfo& info, std::span<const JournalAction> actions)
{
    std::string out = "# Tavolix evening " + std::to_string(info.id) + ", " + localTime(info.startedAtMs);
    if (info.endedAtMs) {
        out += " to " + localTime(*info.endedAtMs);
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
