// SPDX-License-Identifier: GPL-3.0-or-later
#include "LocalTime.h"

#include <ctime>

#include "platform/CalendarTime.h"

namespace tavolix {

// Cuts milliseconds to whole seconds and formats them on the local clock: -1 gives second -1, and
// -1000 does too.
std::string LocalTime::text(std::int64_t msSinceEpoch, const char* format)
{
    // Rounded down, not toward zero.
    const auto seconds = static_cast<std::time_t>(msSinceEpoch / 1000 - (msSinceEpoch % 1000 < 0 ? 1 : 0));
    std::tm local{};
    char text[64];
    // strftime returns 0 when the text exceeds 63 characters.
    if (!CalendarTime::local(seconds, local) || std::strftime(text, sizeof text, format, &local) == 0) {
        return "?";
    }
    return text;
}

}  // namespace tavolix
