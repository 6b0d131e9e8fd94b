// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "EveningJournal.h"
#include "permanence/PermanenceText.h"

namespace tavolix {

// A session of a permanence file as the evening the journal imports: its
// numbers as coups and its "R" as "Reset", in the order given (already
// turned round when the file lists the newest first), with the casino, table
// and date its header named. The system is played over it whenever the
// evening is shown, as over any recorded evening.
class SessionImport {
public:
    static ImportedEvening evening(const PermanenceSession& session, std::int32_t startBalance, std::int64_t atMs);
};

}  // namespace tavolix
