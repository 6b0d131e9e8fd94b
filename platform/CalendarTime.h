// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ctime>

namespace tavolix {

// The calendar on the player's clock.
class CalendarTime {
public:
    // `time` in local time; false for a time the system's calendar cannot
    // hold. Safe to call from several threads at once.
    static bool local(std::time_t time, std::tm& out);
};

}  // namespace tavolix
