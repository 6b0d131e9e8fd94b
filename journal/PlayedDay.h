// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "EveningJournal.h"

namespace tavolix {

// The day an evening was played, as a number YYYYMMDD that sorts as the
// days do: an imported evening's is the date its file or the player named
// ("19.04.2024", "19.4.24", "2024-04-19"), a played one's the local day it
// began. An imported evening whose date is no such day has none.
class PlayedDay {
public:
    // The day a date text names; nothing for another text or no real day
    // (31.02.). A two-digit year is one of 2000 to 2099.
    static std::optional<int> parse(const std::string& text);
    // The day of the evening: parse(playedOn) for an imported one, the
    // local day of its start otherwise.
    static std::optional<int> of(const EveningInfo& info);
    // When the evening was played, for sorting by date: its day and its
    // start within the day; an imported evening without a day sorts by
    // the moment of its import.
    static std::int64_t sortKey(const EveningInfo& info);

    // "2024-04-19".
    static std::string iso(int day);
    // "19.04.2024".
    static std::string german(int day);
};

}  // namespace tavolix
