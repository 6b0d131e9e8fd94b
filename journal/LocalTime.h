// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace tavolix {

// The journal's times (milliseconds since the Unix epoch) on the player's
// clock.
class LocalTime {
public:
    // The time in local time, formatted by std::strftime's `format`; "?" for
    // a time no calendar holds, as a damaged file may give. A time before
    // 1970 stays in its own second.
    static std::string text(std::int64_t msSinceEpoch, const char* format);
};

}  // namespace tavolix
