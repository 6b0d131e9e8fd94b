#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "EveningTally.h"
#include "stats/NetDistribution.h"
#include "stats/SessionStatistics.h"

namespace tavolix {

// What a run of tavolix-sim found, as a text summary or as one JSON object.
struct RunReport {
    SessionStatistics totals;
    std::uint64_t sessions = 1;
    Pieces startBalance = 0;
    // The final balance, for a run that is one series (one session, or files).
    std::optional<Pieces> balance;
    // The sessions' net results, for more than one session or for evenings.
    std::optional<NetDistribution> distribution;
    double seconds = 0.0;
    // Why the evenings (or sessions) ended, for a run with limits or cut
    // into evenings; `distribution` then holds their net results.
    std::optional<EveningTally> ends = std::nullopt;
    // The coups of a session (random) or of an evening (files cut into
    // evenings); 0: not cut.
    std::uint64_t eveningLength = 0;
    // Whether the units are evenings (files cut into evenings) rather than
    // sessions (random).
    bool ofEvenings = false;

    void printText(std::FILE* out) const;
    // Without timing, the object depends only on what was played.
    std::string json(bool withTiming = true) const;
};

}  // namespace tavolix
