// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace tavolix {

// What a system error means, in German, for the messages a player reads:
// the system's own texts (strerror) are English.
class SystemErrorText {
public:
    // For an errno value: "Auf dem Datenträger ist kein Platz mehr" for
    // ENOSPC. An error without a German text of its own gives a general
    // sentence with its number ("Systemfehler 71").
    static std::string german(int errorNumber);
};

}  // namespace tavolix
