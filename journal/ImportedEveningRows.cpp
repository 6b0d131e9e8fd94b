// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImportedEveningRows.h"

#include <sqlite3.h>
#include <stdexcept>
#include <string>

#include "ActionInsert.h"
#include "ImportedNumbers.h"
#include "SqliteStatement.h"
#include "SqliteTransaction.h"

namespace tavolix {

// Stores imported evenings and their actions as new rows and returns the new ids. All actions are
// checked first; then a single transaction inserts each evening followed by its actions, with one
// evening statement and one ActionInsert serving the whole batch. The ids are returned only after
// the commit.
std::vector<std::int64_t> ImportedEveningRows::write(sqlite3* db, std::span<const ImportedEvening> evenings,
                                                     std::int64_t atMs)
{
    for (const ImportedEvening& evening : evenings) {
        for (const JournalAction& action : evening.actions) {
            if (!action.recordable()) {
                throw std::invalid_argument("not an action of the game: number " + std::to_string(action.number));
            }
        }
    }
    // NULL is bound outright, not left out: SQLite keeps a parameter's earlier value across
    // sqlite3_reset(), and the same statement serves every evening.
    const auto textOrNull = [](SqliteStatement& statement, int index, const std::string& text) {
        if (text.empty()) {
            statement.bindNull(index);
        } else {
            statement.bind(index, text);
        }
    };
    // One transaction: a file is imported whole or not at all. Ended at
    // once, an imported evening is never open, so it needs no lock.
    SqliteTransaction transaction(db);
    SqliteStatement evening(db,
                            "INSERT INTO evenings (started_at, ended_at, start_balance, imported, casino, "
                            "casino_table, played_on, source_file, numbers_count, numbers_digest) "
                            "VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, ?)");
    ActionInsert action(db);
    std::vector<std::int64_t> ids;
    for (const ImportedEvening& imported : evenings) {
        // SQLite refuses new bindings on a statement that has been stepped until it is reset.
        evening.reset();
        evening.bind(1, atMs).bind(2, atMs).bind(3, static_cast<std::int64_t>(imported.startBalance));
        textOrNull(evening, 4, imported.casino);
        textOrNull(evening, 5, imported.casinoTable);
        textOrNull(evening, 6, imported.playedOn);
        textOrNull(evening, 7, imported.sourceFile);
        const ImportedNumbers numbers = ImportedNumbers::of(imported.actions);
        evening.bind(8, numbers.count).bind(9, numbers.digest);
        evening.step();
        // Read before the actions go in, since a later insert on this connection can change the
        // last rowid.
        ids.push_back(sqlite3_last_insert_rowid(db));
        // Seqs run from 0 without gaps, so EveningRows::nextSeq() then equals the number of
        // actions.
        for (std::size_t seq = 0; seq < imported.actions.size(); ++seq) {
            action.run(ids.back(), static_cast<std::int64_t>(seq), imported.actions[seq]);
        }
    }
    transaction.commit();
    return ids;
}

}  // namespace tavolix
