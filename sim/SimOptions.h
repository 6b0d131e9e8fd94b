// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "CsvForm.h"
#include "stats/EveningLimits.h"

namespace tavolix {

// What tavolix-sim was asked to do, as CommandLine read it from its options.
struct SimOptions {
    std::string startBalanceText = "1000";
    std::int32_t startBalance = 1000;
    std::string csvPath;
    std::vector<std::string> files;
    std::uint64_t randomCoups = 0;
    std::uint64_t sessions = 1;
    std::uint64_t seed = 1;
    unsigned threads = std::max(1U, std::thread::hardware_concurrency());
    bool json = false;
    bool quiet = false;
    bool listEvenings = false;
    std::string eveningText;              // "last" or an id, as given
    std::optional<std::int64_t> evening;  // unset: the newest
    std::optional<std::string> dataDir;
    std::uint64_t stopLoss = 0;       // 0: none
    std::uint64_t target = 0;         // 0: none
    std::uint64_t eveningLength = 0;  // 0: the files are one evening
    std::string eveningsCsvPath;
    bool excel = false;         // --excel: the CSV rows in the form a German Excel opens
    bool figures = false;       // the figures of the numbers beside a fair wheel
    std::size_t span = 37;      // --span: the last 37, 74 or 111 numbers; 0 all of them
    bool newestFirst = false;   // --newest-first: the files list the newest number first

    CsvForm csvForm() const { return CsvForm(excel ? CsvForm::Kind::Excel : CsvForm::Kind::Plain); }

    EveningLimits limits() const
    {
        EveningLimits limits;
        if (stopLoss > 0) {
            limits.lossLimit = static_cast<std::int64_t>(stopLoss);
        }
        if (target > 0) {
            limits.winTarget = static_cast<std::int64_t>(target);
        }
        return limits;
    }
    // The summary tells why the evenings ended.
    bool inEvenings() const { return stopLoss > 0 || target > 0 || eveningLength > 0 || !eveningsCsvPath.empty(); }
    // The evenings recorded at the window are read, not permanences or random
    // coups.
    bool fromJournal() const { return listEvenings || !eveningText.empty(); }
};

}  // namespace tavolix
