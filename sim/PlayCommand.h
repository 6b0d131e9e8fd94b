// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SimOptions.h"

namespace tavolix {

// tavolix-sim playing coups that were never played at the window: random
// sessions, or permanence files one after the other. Each returns the exit
// status after printing the summary, or the rows asked for instead, with a
// progress bar on a terminal meanwhile.
class PlayCommand {
public:
    static int random(const SimOptions& options);
    static int files(const SimOptions& options);
};

}  // namespace tavolix
