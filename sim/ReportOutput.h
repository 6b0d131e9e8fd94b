// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

#include "RunReport.h"
#include "Text.h"

namespace tavolix {

// What tavolix-sim prints on standard output, and whether it arrived there.
class ReportOutput {
public:
    // The summary, as text or as JSON; false after a line on standard error.
    static bool print(const RunReport& report, bool json);
    // Whether what went to standard output since errno was cleared arrived;
    // if not, says so on standard error in the words of `failure`
    // (Text::CannotWriteSummary...), with the system's reason.
    static bool written(Text failure);
    // The seconds a report gives for a run begun at `start`.
    static double secondsSince(std::chrono::steady_clock::time_point start);
};

}  // namespace tavolix
