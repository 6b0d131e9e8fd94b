#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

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
    // The sessions' net results, for more than one session.
    std::optional<NetDistribution> distribution;
    double seconds = 0.0;

    void printText(std::FILE* out) const;
    // Without timing, the object depends only on what was played.
    std::string json(bool withTiming = true) const;
};

}  // namespace tavolix
