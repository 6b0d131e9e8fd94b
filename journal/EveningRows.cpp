// SPDX-License-Identifier: GPL-3.0-or-later
#include "EveningRows.h"

#include <limits>
#include <string>

#include "ActionCode.h"
#include "SqliteStatement.h"

namespace tavolix {

namespace {

// Reads evenings and their actions from the journal's SQLite tables without changing them. Queries
// that return whole evenings build their SELECT from infoColumns(), which evens out the schema
// versions, and pass each row to infoOf(), which picks the columns by position. Actions come back
// through ActionCode in seq order, and the plain id lists share idsOf(). Nothing read is kept
// between calls.
std::vector<std::int64_t> idsOf(sqlite3* db, const char* sql)
{
    std::vector<std::int64_t> ids;
    SqliteStatement select(db, sql);
    while (select.step()) {
        ids.push_back(select.integer(0));
    }
    return ids;
}

}  // namespace

// Gives the same 15 columns in the same order at every version, so infoOf() can read by fixed
// index. A version 3 file, for example, gets its real table_number and continued, then 0 for
// imported and NULL for the last four. The text ends in a space and no comma: callers append FROM,
// or a comma and a further column.
std::string EveningRows::infoColumns() const
{
    // Columns an older file lacks read as what they mean there: no limits,
    // the only table, never continued, played here.
    return std::string("id, started_at, ended_at, start_balance, ") +
           (schemaVersion_ >= 2 ? "loss_limit, win_target, coup_limit, " : "NULL, NULL, NULL, ") +
           (schemaVersion_ >= 3 ? "table_number, continued, continued_at, " : "1, 0, NULL, ") +
           (schemaVersion_ >= 4 ? "imported, casino, casino_table, played_on, " : "0, NULL, NULL, NULL, ") +
           (schemaVersion_ >= 5 ? "source_file " : "NULL ");
}

EveningInfo EveningRows::infoOf(const SqliteStatement& select)
{
    EveningInfo info;
    info.id = select.integer(0);
    info.startedAtMs = select.integer(1);
    info.endedAtMs = select.optionalInteger(2);
    const std::int64_t balance = select.integer(3);
    // The column can hold 64 bits. A value that does not fit 32 is replaced by 0 rather than cut
    // down by the cast, which would turn 4294967396 into 100.
    info.startBalance = balance < std::numeric_limits<std::int32_t>::min() ||
                                balance > std::numeric_limits<std::int32_t>::max()
                            ? 0
                            : static_cast<std::int32_t>(balance);
    const EveningLimits stored{select.optionalInteger(4), select.optionalInteger(5), select.optionalInteger(6)};
    info.limits = stored.playerLimitsOnly(info.limitsDropped);
    const std::int64_t table = select.integer(7);
    info.table = table >= 1 && table <= EveningInfo::MaxTable ? static_cast<int>(table) : 1;
    const std::int64_t continued = select.integer(8);
    info.continued = continued >= 0 && continued <= std::numeric_limits<std::int32_t>::max()
                         ? static_cast<std::int32_t>(continued)
                         : 0;
    info.continuedAtMs = select.optionalInteger(9);
    info.imported = select.integer(10) != 0;
    info.casino = select.text(11);
    info.casinoTable = select.text(12);
    info.playedOn = select.text(13);
    info.sourceFile = select.text(14);
    return info;
}

std::vector<EveningInfo> EveningRows::withNumbers(const ImportedNumbers& numbers) const
{
    std::vector<EveningInfo> found;
    // The query below names columns that are not relied on before version 5, so an older file gets
    // an empty list without being asked.
    if (schemaVersion_ < 5) {
        return found;
    }
    const std::string sql =
        "SELECT " + infoColumns() + "FROM evenings WHERE numbers_digest = ? AND numbers_count = ? ORDER BY id";
    SqliteStatement select(db_, sql.c_str());
    select.bind(1, numbers.digest).bind(2, numbers.count);
    while (select.step()) {
        found.push_back(infoOf(select));
    }
    return found;
}

std::optional<EveningInfo> EveningRows::info(std::int64_t evening) const
{
    const std::string sql = "SELECT " + infoColumns() + "FROM evenings WHERE id = ?";
    SqliteStatement select(db_, sql.c_str());
    select.bind(1, evening);
    if (!select.step()) {
        return std::nullopt;
    }
    return infoOf(select);
}

std::vector<EveningRows::Listed> EveningRows::listed() const
{
    // One statement for all: the next seq of an evening without an end is
    // a lookup at the end of its range of the actions' key, not a count of
    // its rows; an ended one does without (EveningSummaryCache).
    const std::string sql = "SELECT " + infoColumns() +
                            ", CASE WHEN ended_at IS NULL THEN "
                            "(SELECT coalesce(max(seq) + 1, 0) FROM actions WHERE evening = evenings.id) "
                            "ELSE 0 END FROM evenings ORDER BY id DESC";
    std::vector<Listed> listed;
    SqliteStatement select(db_, sql.c_str());
    while (select.step()) {
        // infoOf() reads columns 0 to 14, so index 15 is the CASE value appended after them; a
        // column added to infoColumns() must raise InfoColumns too.
        listed.push_back({infoOf(select), select.integer(InfoColumns)});
    }
    return listed;
}

std::vector<JournalAction> EveningRows::actions(std::int64_t evening, std::int64_t fromSeq) const
{
    std::vector<JournalAction> actions;
    SqliteStatement select(db_, "SELECT code, at, text FROM actions WHERE evening = ? AND seq >= ? ORDER BY seq");
    select.bind(1, evening).bind(2, fromSeq);
    while (select.step()) {
        actions.push_back(ActionCode::decode(select.integer(0), select.integer(1), select.text(2)));
    }
    return actions;
}

std::int64_t EveningRows::nextSeq(std::int64_t evening) const
{
    // max() over no rows is NULL, so coalesce gives an evening without actions seq 0; one whose
    // highest seq is 41 gets 42. An aggregate without GROUP BY yields one row either way, so the
    // result of step() is not needed.
    SqliteStatement next(db_, "SELECT coalesce(max(seq) + 1, 0) FROM actions WHERE evening = ?");
    next.bind(1, evening);
    next.step();
    return next.integer(0);
}

std::vector<std::int64_t> EveningRows::ids() const
{
    return idsOf(db_, "SELECT id FROM evenings ORDER BY id DESC");
}

std::vector<std::int64_t> EveningRows::unendedNotDeclined() const
{
    return idsOf(db_, "SELECT id FROM evenings WHERE ended_at IS NULL AND declined = 0 ORDER BY id");
}

std::optional<std::int64_t> EveningRows::last() const
{
    SqliteStatement select(db_, "SELECT max(id) FROM evenings");
    // On an empty table this still yields a row, holding NULL, which is read as no evening.
    select.step();
    return select.optionalInteger(0);
}

}  // namespace tavolix
