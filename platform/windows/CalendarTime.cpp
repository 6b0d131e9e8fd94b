// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CalendarTime.h"

namespace tavolix {

// Breaks a time down into local calendar fields; false when localtime_s refuses it.
bool CalendarTime::local(std::time_t time, std::tm& out)
{
    return localtime_s(&out, &time) == 0;
}

}  // namespace tavolix
