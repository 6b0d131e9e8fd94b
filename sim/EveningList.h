// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "journal/EveningJournal.h"

namespace tavolix {

// The evenings of the journal as the simulator lists them: a table with a
// header line, or one JSON array. Times are local, as YYYY-MM-DD HH:MM:SS;
// the date is the day the evening was played as the window's list gives it
// (PlayedDay), as YYYY-MM-DD. An imported evening names its casino, the
// casino's table and its file.
class EveningList {
public:
    static void printText(std::FILE* out, std::span<const EveningSummary> evenings);
    // One line; "[]" without evenings.
    static std::string json(std::span<const EveningSummary> evenings);

    // "ended", "unfinished" or "open".
    static const char* statusName(EveningStatus status);
};

}  // namespace tavolix
