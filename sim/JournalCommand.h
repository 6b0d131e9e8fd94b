// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SimOptions.h"

namespace tavolix {

// tavolix-sim reading the evenings recorded at the window (--evenings,
// --evening ID), from the journal of --data-dir or of the player. The
// simulator never changes that journal.
class JournalCommand {
public:
    // The list of the evenings, or one evening played again; the exit
    // status.
    static int run(const SimOptions& options);
};

}  // namespace tavolix
