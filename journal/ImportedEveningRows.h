// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "EveningJournal.h"

struct sqlite3;

namespace tavolix {

// Writes evenings imported from permanence files into the journal file,
// for EveningJournal::importEvenings(): each ended at once and marked
// imported, with what its numbers are known by (ImportedNumbers), all in
// one transaction. Throws std::invalid_argument, before anything is
// written, for an action that is not recordable, and SqliteError's errors.
class ImportedEveningRows {
public:
    // Returns their ids in order.
    static std::vector<std::int64_t> write(sqlite3* db, std::span<const ImportedEvening> evenings,
                                           std::int64_t atMs);
};

}  // namespace tavolix
