// SPDX-License-Identifier: GPL-3.0-or-later
#include "JournalSchema.h"

#include <sqlite3.h>
#include <string>

#include "EveningRows.h"
#include "ImportedNumbers.h"
#include "JournalError.h"
#include "SqliteStatement.h"
#include "SqliteTransaction.h"

namespace tavolix {

namespace {

// Version 1: the evenings and their actions. The actions are keyed by
// (evening, seq) without a rowid, so that a row is little more than its
// key, a one-byte code and the time: about 20 bytes a coup.
constexpr const char* SchemaVersion1 = R"sql(
CREATE TABLE evenings (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  started_at INTEGER NOT NULL,
  ended_at INTEGER,
  start_balance INTEGER NOT NULL,
  declined INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE actions (
  evening INTEGER NOT NULL,
  seq INTEGER NOT NULL,
  code INTEGER NOT NULL,
  at INTEGER NOT NULL,
  text TEXT,
  PRIMARY KEY (evening, seq)
) WITHOUT ROWID;
)sql";

// Version 2: the limits the evening was started with.
constexpr const char* Migration1To2 = R"sql(
ALTER TABLE evenings ADD COLUMN loss_limit INTEGER;
ALTER TABLE evenings ADD COLUMN win_target INTEGER;
ALTER TABLE evenings ADD COLUMN coup_limit INTEGER;
)sql";

// Version 3: the table (main window) an evening was played at, as the
// program shows several at once; the evenings of older files were played at
// the only one there was. How often an evening was continued after it had
// ended or was left unfinished, and when last.
constexpr const char* Migration2To3 = R"sql(
ALTER TABLE evenings ADD COLUMN table_number INTEGER NOT NULL DEFAULT 1;
ALTER TABLE evenings ADD COLUMN continued INTEGER NOT NULL DEFAULT 0;
ALTER TABLE evenings ADD COLUMN continued_at INTEGER;
)sql";

// Version 4: evenings imported from a permanence file, with the casino,
// its table and the day the file or the player named (NULL when unknown).
constexpr const char* Migration3To4 = R"sql(
ALTER TABLE evenings ADD COLUMN imported INTEGER NOT NULL DEFAULT 0;
ALTER TABLE evenings ADD COLUMN casino TEXT;
ALTER TABLE evenings ADD COLUMN casino_table TEXT;
ALTER TABLE evenings ADD COLUMN played_on TEXT;
)sql";

// Version 5: the name of the file an evening was imported from, and what
// its numbers are known by (ImportedNumbers), to find the same numbers
// imported again; NULL for played evenings.
constexpr const char* Migration4To5 = R"sql(
ALTER TABLE evenings ADD COLUMN source_file TEXT;
ALTER TABLE evenings ADD COLUMN numbers_count INTEGER;
ALTER TABLE evenings ADD COLUMN numbers_digest INTEGER;
CREATE INDEX evenings_by_numbers ON evenings (numbers_digest) WHERE numbers_digest IS NOT NULL;
)sql";

// The imported evenings of a version 4 file get what their numbers are
// known by. An evening continued since holds more than was imported; its
// digest is then that of all it holds, which no file imported later is
// likely to match, and is no loss: the question is only a question.
void digestImported(sqlite3* db)
{
    const EveningRows rows(db, 4);
    std::vector<std::int64_t> imported;
    {
        SqliteStatement select(db, "SELECT id FROM evenings WHERE imported != 0");
        while (select.step()) {
            imported.push_back(select.integer(0));
        }
    }
    SqliteStatement update(db, "UPDATE evenings SET numbers_count = ?, numbers_digest = ? WHERE id = ?");
    for (const std::int64_t id : imported) {
        std::vector<JournalAction> actions = rows.actions(id);
        std::erase_if(actions, [](const JournalAction& action) { return !action.recordable(); });
        const ImportedNumbers numbers = ImportedNumbers::of(actions);
        update.reset();
        update.bind(1, numbers.count).bind(2, numbers.digest).bind(3, id).step();
    }
}

}  // namespace

int JournalSchema::versionOf(sqlite3* db)
{
    SqliteStatement statement(db, "PRAGMA user_version");
    return statement.step() ? static_cast<int>(statement.integer(0)) : 0;
}

void JournalSchema::migrate(sqlite3* db)
{
    SqliteTransaction transaction(db);
    const int version = versionOf(db);  // again, inside the transaction: another program may have been first
    if (version > Version) {
        const char* name = sqlite3_db_filename(db, "main");
        throw JournalError("the file was written by a newer version of Tavolix (schema version " +
                               std::to_string(version) + ")",
                           {JournalFailure::Operation::NewerVersion, name != nullptr ? name : "", 0});
    }
    if (version < 1) {
        SqliteStatement::execute(db, SchemaVersion1);
    }
    if (version < 2) {
        SqliteStatement::execute(db, Migration1To2);
    }
    if (version < 3) {
        SqliteStatement::execute(db, Migration2To3);
    }
    if (version < 4) {
        SqliteStatement::execute(db, Migration3To4);
    }
    if (version < 5) {
        SqliteStatement::execute(db, Migration4To5);
        digestImported(db);
    }
    if (version < Version) {
        SqliteStatement::execute(db, ("PRAGMA user_version = " + std::to_string(Version)).c_str());
    }
    transaction.commit();
}

}  // namespace tavolix
