// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "EveningJournal.h"
#include "ImportedNumbers.h"

struct sqlite3;

namespace tavolix {

class SqliteStatement;

// What the journal file holds of its evenings, read row by row: the
// queries of EveningJournal that change nothing. Works on a file of any
// schema version from 1 on (a read-only journal does not migrate); columns
// an older file lacks read as their defaults. Throws SqliteError's errors.
class EveningRows {
public:
    EveningRows(sqlite3* db, int schemaVersion) : db_(db), schemaVersion_(schemaVersion) {}

    std::optional<EveningInfo> info(std::int64_t evening) const;
    // The imported evenings whose numbers are known by `numbers`, oldest
    // first; none in a file older than version 5.
    std::vector<EveningInfo> withNumbers(const ImportedNumbers& numbers) const;

    struct Listed {
        EveningInfo info;
        // As nextSeq(), which grows with every action recorded, for an
        // evening without an end; 0 for an ended one.
        std::int64_t nextSeq = 0;
    };
    // Every evening, newest first, in one query.
    std::vector<Listed> listed() const;
    // Its actions in order, from seq `fromSeq` on.
    std::vector<JournalAction> actions(std::int64_t evening, std::int64_t fromSeq = 0) const;
    // The seq the next action of the evening gets.
    std::int64_t nextSeq(std::int64_t evening) const;

    // Every evening, newest first.
    std::vector<std::int64_t> ids() const;
    // The evenings without an end that the player did not decline, oldest
    // first; whether a running program holds them is not asked here.
    std::vector<std::int64_t> unendedNotDeclined() const;
    // The newest evening.
    std::optional<std::int64_t> last() const;

private:
    // The columns infoOf() reads, for this file's schema, and how many.
    static constexpr int InfoColumns = 15;
    std::string infoColumns() const;
    static EveningInfo infoOf(const SqliteStatement& select);

    sqlite3* db_;
    int schemaVersion_;
};

}  // namespace tavolix
