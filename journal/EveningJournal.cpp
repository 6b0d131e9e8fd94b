// SPDX-License-Identifier: GPL-3.0-or-later
#include "EveningJournal.h"

#include <sqlite3.h>
#include <stdexcept>

#include "ActionInsert.h"
#include "DataDirectory.h"
#include "EveningReplay.h"
#include "EveningRows.h"
#include "ImportedEveningRows.h"
#include "JournalCheck.h"
#include "JournalCheckMark.h"
#include "JournalCompaction.h"
#include "JournalFile.h"
#include "JournalFolderLock.h"
#include "JournalOpening.h"
#include "JournalSchema.h"
#include "SqliteStatement.h"
#include "SqliteTransaction.h"
#include "platform/Utf8Path.h"
#include "stats/EveningAccount.h"

namespace tavolix {

// Opens the journal database of a folder and records, lists, continues and removes evenings in it.
// An evening recorded here has an entry in open_ with its lock and the seq of its next action:
// begin(), takeOver() and continueEvening() add it, append() counts it on, end() and
// endOrRemoveEmpty() drop it. Changing an existing evening needs that entry or a lock taken for
// the moment, so that two programs do not write the same one. Reads go through rows(), and the
// figures of summaries through the cache summaries_. The file check and the compaction are objects
// of their own, dropped before the database is closed.
EveningJournal::Opened EveningJournal::open(const std::filesystem::path& folder, Mode mode)
{
    Opened opened;
    const std::filesystem::path file = folder / FileName;
    const auto newer = [&](int version) {
        return Utf8Path::text(file) + " was written by a newer version of Tavolix (schema version " +
               std::to_string(version) + ")";
    };
    try {
        if (mode == Mode::ReadOnly) {
            // Reading creates no file. The journal then has no database and schema version 0,
            // which hasTables() turns into empty results instead of errors.
            if (!JournalFile::exists(file)) {
                opened.journal.reset(new EveningJournal(folder, mode, nullptr, 0));
                return opened;
            }
            JournalFile::Database db = JournalFile::openForReading(file);
            if (const std::optional<std::string> damaged = JournalFile::damage(db.get())) {
                opened.damaged = true;
                opened.error = Utf8Path::text(file) + " is damaged: " + *damaged;
                return opened;
            }
            const int version = JournalSchema::versionOf(db.get());
            // Only a newer schema is refused. An older one is opened as it is, and its version
            // goes with the journal to EveningRows at every read.
            if (version > SchemaVersion) {
                opened.error = newer(version);
                return opened;
            }
            opened.journal.reset(new EveningJournal(folder, mode, db.release(), version));
            return opened;
        }

        JournalOpening ready = JournalOpening::forRecording(folder, newer);
        opened.damaged = ready.damaged;
        opened.keptDamagedFile = std::move(ready.keptDamagedFile);
        opened.inUseElsewhere = ready.inUseElsewhere;
        ready.users->opened();
        opened.journal.reset(new EveningJournal(folder, mode, ready.db.release(), SchemaVersion));
        // Kept as long as the journal itself; the destructor lets go of it after closing the
        // database.
        opened.journal->users_ = std::move(ready.users);
        opened.journal->checkDue_ = ready.checkLater;
    } catch (const JournalError& e) {
        // A failure becomes a result without a journal, with the reason in error. Flags set before
        // it, such as damaged, keep their values, so a caller can see both.
        opened.journal.reset();
        opened.error = e.what();
        opened.failure = e.failure();
    } catch (const std::exception& e) {
        opened.journal.reset();
        opened.error = e.what();
        opened.failure = {};
    }
    return opened;
}

void EveningJournal::startCheck()
{
    // What a delete before this open left to give back (its program quit
    // or died before it was done), beside the recording as after a delete.
    if (!compactionStarted_ && mode_ == Mode::ReadWrite && !unwritable_) {
        // Once per journal, however often this is called. A compaction that remove() has begun
        // already is kept, not replaced.
        compactionStarted_ = true;
        if (!compaction_) {
            compaction_ = std::make_unique<JournalCompaction>(file());
        }
    }
    if (checkDue_) {
        // Cleared before the check begins, so that a second call does not replace the running
        // check by a new one.
        checkDue_ = false;
        check_ = std::make_unique<JournalCheck>(folder_);
    }
}

// While a check is due or running, the report is {true, nullopt}; with none due, or its result
// already fetched, it is empty. With `wait`, a due check is started first and its result waited
// for.
EveningJournal::CheckReport EveningJournal::checkReport(bool wait)
{
    if (wait) {
        startCheck();
    }
    if (checkDue_) {
        return {true, std::nullopt};
    }
    if (!check_) {
        return {};
    }
    const std::optional<JournalCheck::Result> result = wait ? check_->wait() : check_->result();
    if (!result) {
        return {true, std::nullopt};
    }
    // A result is handed out once: with check_ gone, the next call gives an empty report, even
    // after damage was found.
    check_.reset();
    if (result->verdict != JournalCheck::Verdict::Damaged) {
        return {};
    }
    return {false, result->damage};
}

// Takes over `db`, which the destructor closes. Null is allowed and stands for a folder without a
// journal file.
EveningJournal::EveningJournal(std::filesystem::path folder, Mode mode, sqlite3* db, int schemaVersion)
    : folder_(std::move(folder)), mode_(mode), db_(db), schemaVersion_(schemaVersion)
{
}

EveningJournal::~EveningJournal()
{
    check_.reset();  // stopped first: quitting never waits for the whole file
    compaction_.reset();
    // Evenings still open here are dropped without touching their rows: ended_at stays NULL, so
    // findAllUnfinished() can offer them later.
    open_.clear();
    sqlite3_close_v2(db_);
    users_.reset();  // only once the file is closed
    if (mode_ == Mode::ReadWrite) {
        JournalCheckMark::checkAndMark(folder_);
    }
}

std::filesystem::path EveningJournal::lockFile(std::int64_t evening) const
{
    return EveningLock::pathFor(folder_, evening);
}

void EveningJournal::requireWritable() const
{
    // Asked before the mode, so that the caller gets the operation, path and error number of the
    // failure behind it and not the plain message about reading.
    if (unwritable_) {
        throw JournalError(unwritable_->operation, unwritable_->path, unwritable_->errorNumber);
    }
    if (mode_ != Mode::ReadWrite) {
        throw JournalError("the journal is open for reading only");
    }
}

EveningRows EveningJournal::rows() const
{
    return EveningRows(db_, schemaVersion_);
}

// False both without a database and at schema version 0. The reading methods depend on this before
// they run SQL, and answer with nothing when it is false.
bool EveningJournal::hasTables() const
{
    return db_ != nullptr && schemaVersion_ >= 1;
}

bool EveningJournal::heldSomewhere(std::int64_t evening) const
{
    // The entries here are asked first, which spares a look at the lock file for evenings this
    // journal records itself.
    return open_.contains(evening) || EveningLock::isHeld(lockFile(evening));
}

// Gives nothing when the evening is open here or its lock is held elsewhere; the caller must then
// leave it alone. A lock that is returned has to end up in open_ or be given back with
// releaseAndRemove().
std::optional<EveningLock> EveningJournal::takeIfFree(std::int64_t evening)
{
    requireWritable();
    if (open_.contains(evening)) {
        return std::nullopt;
    }
    return EveningLock::take(lockFile(evening));
}

// The reference points into open_ and ends when the evening is erased from it.
EveningJournal::OpenEvening& EveningJournal::openHere(std::int64_t evening)
{
    requireWritable();
    const auto it = open_.find(evening);
    if (it == open_.end()) {
        throw std::invalid_argument("evening " + std::to_string(evening) + " is not open here");
    }
    return it->second;
}

void EveningJournal::requireTable(std::optional<int> table)
{
    // No table passes, as it means keeping the recorded one. Given numbers run from 1 to MaxTable
    // inclusive, so 0 is refused. Callers ask this before they lock or write.
    if (table && (*table < 1 || *table > EveningInfo::MaxTable)) {
        throw std::invalid_argument("no table number: " + std::to_string(*table));
    }
}

std::int64_t EveningJournal::begin(std::int32_t startBalance, const EveningLimits& limits, std::int64_t startedAtMs,
                                   int table)
{
    requireWritable();
    requireTable(table);
    SqliteTransaction transaction(db_);
    SqliteStatement insert(db_,
                           "INSERT INTO evenings (started_at, start_balance, loss_limit, win_target, coup_limit, "
                           "table_number) VALUES (?, ?, ?, ?, ?, ?)");
    insert.bind(1, startedAtMs)
        .bind(2, static_cast<std::int64_t>(startBalance))
        .bind(3, limits.lossLimit)
        .bind(4, limits.winTarget)
        .bind(5, limits.coupLimit)
        .bind(6, static_cast<std::int64_t>(table))
        .step();
    // The id names the lock file and is known only after the insert, so the lock has to be taken
    // inside the open transaction.
    const std::int64_t id = sqlite3_last_insert_rowid(db_);
    // Locked before anybody can see the evening, so that it never looks
    // unfinished to another program.
    std::optional<EveningLock> lock = EveningLock::take(lockFile(id));
    if (!lock) {
        throw JournalError("the lock file of evening " + std::to_string(id) + " is held by another program",
                           {JournalFailure::Operation::Busy, lockFile(id), 0});
    }
    try {
        transaction.commit();
    } catch (...) {
        // Without the commit there is no evening for this lock, so its file must not stay behind.
        lock->releaseAndRemove();
        throw;
    }
    // Seqs count from 0: the first append() writes seq 0 and leaves nextSeq at 1.
    open_.emplace(id, OpenEvening{std::move(*lock), 0});
    return id;
}

void EveningJournal::append(std::int64_t evening, const JournalAction& action)
{
    OpenEvening& here = openHere(evening);
    ActionInsert(db_).run(evening, here.nextSeq, action);
    // Moved on only once the row is written. If run() throws at seq 5, nextSeq stays 5 and the
    // next action takes that number, without a gap.
    ++here.nextSeq;
}

std::vector<std::int64_t> EveningJournal::importEvenings(std::span<const ImportedEvening> evenings,
                                                         std::int64_t atMs)
{
    requireWritable();
    // Imported evenings get no entry in open_, so append() refuses them until continueEvening()
    // has opened them.
    return ImportedEveningRows::write(db_, evenings, atMs);
}

std::vector<EveningInfo> EveningJournal::sameNumbers(const ImportedEvening& evening)
{
    if (!hasTables()) {
        return {};
    }
    return rows().withNumbers(ImportedNumbers::of(evening.actions));
}

void EveningJournal::end(std::int64_t evening, std::int64_t endedAtMs)
{
    OpenEvening& here = openHere(evening);
    SqliteStatement update(db_, "UPDATE evenings SET ended_at = ? WHERE id = ?");
    // The end is written before the lock goes. The other way round, another program could find the
    // evening free and without an end, and take it for unfinished.
    update.bind(1, endedAtMs).bind(2, evening).step();
    here.lock.releaseAndRemove();
    open_.erase(evening);
}

// Returns true when the evening was deleted and false when it was ended. A next seq of 0 means
// that nothing was recorded, so there are no actions to delete beside the row.
bool EveningJournal::endOrRemoveEmpty(std::int64_t evening, std::int64_t endedAtMs)
{
    OpenEvening& here = openHere(evening);
    // Locked here: no other program records into it meanwhile.
    if (rows().nextSeq(evening) != 0) {
        end(evening, endedAtMs);
        return false;
    }
    SqliteStatement deleteEvening(db_, "DELETE FROM evenings WHERE id = ?");
    deleteEvening.bind(1, evening).step();
    here.lock.releaseAndRemove();
    open_.erase(evening);
    summaries_.forget(evening);
    return true;
}

void EveningJournal::setLimits(std::int64_t evening, const EveningLimits& limits)
{
    // Called for its checks alone: it throws unless the journal is writable and the evening is
    // open here.
    openHere(evening);
    SqliteStatement update(db_, "UPDATE evenings SET loss_limit = ?, win_target = ?, coup_limit = ? WHERE id = ?");
    update.bind(1, limits.lossLimit).bind(2, limits.winTarget).bind(3, limits.coupLimit).bind(4, evening).step();
}

std::optional<EveningInfo> EveningJournal::info(std::int64_t evening)
{
    if (!hasTables()) {
        return std::nullopt;
    }
    return rows().info(evening);
}

std::vector<JournalAction> EveningJournal::actions(std::int64_t evening)
{
    if (!hasTables()) {
        return {};
    }
    return rows().actions(evening);
}

EveningStatus EveningJournal::statusOf(const EveningInfo& info)
{
    // A recorded end decides first, so the lock matters only for evenings without one. Open covers
    // recording here as well as in another program.
    if (info.endedAtMs) {
        return EveningStatus::Ended;
    }
    if (heldSomewhere(info.id)) {
        return EveningStatus::Open;
    }
    return EveningStatus::NotEnded;
}

std::vector<UnfinishedEvening> EveningJournal::findAllUnfinished()
{
    std::vector<UnfinishedEvening> unfinished;
    if (!hasTables()) {
        return unfinished;
    }
    for (const std::int64_t id : rows().unendedNotDeclined()) {
        if (heldSomewhere(id)) {
            continue;
        }
        // No lock is held here, so another program may have removed the evening since the ids were
        // read; it is then left out.
        if (std::optional<EveningInfo> found = info(id)) {
            unfinished.push_back({std::move(*found), actions(id)});
        }
    }
    return unfinished;
}

// Opens an evening again whether it has ended or not, unlike takeOver(), which refuses an ended
// one. It also clears the end and counts the continuation.
EveningJournal::Continuation EveningJournal::continueEvening(std::int64_t evening, std::int64_t atMs,
                                                             std::optional<int> table)
{
    requireTable(table);
    std::optional<EveningLock> lock = takeIfFree(evening);
    if (!lock) {
        return {ContinueResult::Open, std::nullopt};
    }
    // Read under the lock: it may have been removed just before.
    std::optional<EveningInfo> found = info(evening);
    if (!found) {
        lock->releaseAndRemove();
        return {ContinueResult::NotFound, std::nullopt};
    }
    std::vector<JournalAction> recorded = actions(evening);
    // Recording goes on from the seq the table gives, not from the size of `recorded`, which would
    // be too small if seqs had a gap.
    const std::int64_t nextSeq = rows().nextSeq(evening);
    try {
        SqliteStatement update(db_,
                               "UPDATE evenings SET ended_at = NULL, declined = 0, continued = continued + 1, "
                               "continued_at = ?, table_number = ? WHERE id = ?");
        // Without a table from the caller the recorded one is written back: recorded 3 and none
        // given stays 3, recorded 3 and 5 given becomes 5.
        update.bind(1, atMs).bind(2, static_cast<std::int64_t>(table.value_or(found->table))).bind(3, evening).step();
        found->table = table.value_or(found->table);
    } catch (...) {
        lock->releaseAndRemove();
        throw;
    }
    // The lock moves into the entry and is held from here on for as long as the evening is open.
    open_.emplace(evening, OpenEvening{std::move(*lock), nextSeq});
    return {ContinueResult::Continued, UnfinishedEvening{std::move(*found), std::move(recorded)}};
}

// Gives nothing for an evening that is held, missing or already ended. The continuation count and
// time stay as they are; only the declined mark and the table are written.
std::optional<UnfinishedEvening> EveningJournal::takeOver(std::int64_t evening, std::optional<int> table)
{
    requireTable(table);
    std::optional<EveningLock> lock = takeIfFree(evening);
    if (!lock) {
        return std::nullopt;
    }
    // Read under the lock: the evening may have been ended, removed or
    // played on just before it was taken.
    std::optional<EveningInfo> found = info(evening);
    if (!found || found->endedAtMs) {
        lock->releaseAndRemove();
        return std::nullopt;
    }
    std::vector<JournalAction> recorded = actions(evening);
    const std::int64_t nextSeq = rows().nextSeq(evening);
    try {
        SqliteStatement update(db_, "UPDATE evenings SET declined = 0, table_number = ? WHERE id = ?");
        update.bind(1, static_cast<std::int64_t>(table.value_or(found->table))).bind(2, evening).step();
    } catch (...) {
        lock->releaseAndRemove();
        throw;
    }
    found->table = table.value_or(found->table);
    open_.emplace(evening, OpenEvening{std::move(*lock), nextSeq});
    return UnfinishedEvening{std::move(*found), std::move(recorded)};
}

// A declined evening no longer turns up in findAllUnfinished(). True says that the lock could be
// had, not that a row changed: an ended or missing evening matches no row and still gives true.
bool EveningJournal::markNotEnded(std::int64_t evening)
{
    std::optional<EveningLock> lock = takeIfFree(evening);
    if (!lock) {
        return false;
    }
    SqliteStatement update(db_, "UPDATE evenings SET declined = 1 WHERE id = ? AND ended_at IS NULL");
    update.bind(1, evening).step();
    lock->releaseAndRemove();
    return true;
}

EveningSummary EveningJournal::summarize(const EveningInfo& info, std::int64_t nextSeq, std::int64_t* played,
                                        bool keepPlayed)
{
    // Both callbacks below read through this, so `played` counts every action loaded for the
    // summary, whether the evening is replayed from seq 0 or played on from a later one.
    const auto read = [this, played](std::int64_t evening, std::int64_t fromSeq) {
        std::vector<JournalAction> recorded = rows().actions(evening, fromSeq);
        if (played != nullptr) {
            *played += static_cast<std::int64_t>(recorded.size());
        }
        return recorded;
    };
    const auto replayEach = [&read](const EveningInfo& evening) {
        const ReplayResult replay = replayEvening(read(evening.id, 0), evening.startBalance);
        return EveningSummaryCache::Replayed{EveningAccount::of(replay.session, evening.limits), replay.skipped};
    };
    const auto playOn = [&read](const EveningInfo& evening, std::int64_t fromSeq, PlayedEvening& on) {
        on.play(read(evening.id, fromSeq));
    };
    const EveningSummaryCache::Replayed& replayed =
        summaries_.of(info, nextSeq, replayEach, keepPlayed ? EveningSummaryCache::PlayOn(playOn) : nullptr);
    EveningSummary summary;
    summary.info = info;
    // Asked afresh and not taken from the cache, since a lock can come and go without any change
    // to the evening's row or actions.
    summary.status = statusOf(info);
    summary.figures = replayed.figures;
    summary.skippedActions = replayed.skippedActions;
    return summary;
}

std::optional<EveningSummary> EveningJournal::summary(std::int64_t evening)
{
    const std::optional<EveningInfo> found = info(evening);
    if (!found) {
        summaries_.forget(evening);
        return std::nullopt;
    }
    // The next seq costs a query, so it is read only where the cache needs it to judge this
    // evening; otherwise 0 is passed.
    return summarize(*found, EveningSummaryCache::needsNextSeq(*found) ? rows().nextSeq(evening) : 0, nullptr, true);
}

std::vector<EveningSummary> EveningJournal::list(std::optional<std::int64_t> replayBudget)
{
    std::vector<EveningSummary> summaries;
    if (!hasTables()) {
        return summaries;
    }
    const std::vector<EveningRows::Listed> listed = rows().listed();
    summaries.reserve(listed.size());
    std::vector<std::int64_t> ids;
    ids.reserve(listed.size());
    std::int64_t played = 0;
    for (const EveningRows::Listed& evening : listed) {
        ids.push_back(evening.info.id);
        // The budget is compared before an evening is replayed, so the last one may overrun it.
        // With 1000, evenings of 800 and 700 actions are both replayed, as 0 and 800 are below it;
        // at 1500 a third is listed without figures unless the cache has them. Without a budget no
        // evening is left out.
        if (replayBudget && played >= *replayBudget && !summaries_.has(evening.info, evening.nextSeq)) {
            EveningSummary unplayed;
            unplayed.info = evening.info;
            unplayed.status = statusOf(evening.info);
            unplayed.figuresKnown = false;
            summaries.push_back(std::move(unplayed));
            continue;
        }
        summaries.push_back(summarize(evening.info, evening.nextSeq, &played));
    }
    // Drops the summaries of evenings that are gone. Those listed without figures are in `ids`
    // too, so they count as present.
    summaries_.keepOnly(ids);
    return summaries;
}

std::optional<std::int64_t> EveningJournal::lastEvening()
{
    if (!hasTables()) {
        return std::nullopt;
    }
    return rows().last();
}

EveningJournal::RemoveResult EveningJournal::remove(std::int64_t evening)
{
    std::optional<EveningLock> lock = takeIfFree(evening);
    if (!lock) {
        return RemoveResult::Open;
    }
    // The actions of a long evening (an imported archive of millions of
    // coups) are left to JournalCompaction: deleted here, they would hold
    // the window for seconds.
    const bool isLong = rows().nextSeq(evening) > JournalCompaction::ChunkActions;
    SqliteTransaction transaction(db_);
    // For a long evening only the row is deleted here, which already takes it out of the list; its
    // actions stay until the compaction gets to them.
    if (!isLong) {
        SqliteStatement deleteActions(db_, "DELETE FROM actions WHERE evening = ?");
        deleteActions.bind(1, evening).step();
    }
    SqliteStatement deleteEvening(db_, "DELETE FROM evenings WHERE id = ?");
    deleteEvening.bind(1, evening).step();
    // sqlite3_changes() tells of the latest finished statement, so it has to be read right after
    // the evening's own delete. Deleted actions do not count as finding the evening.
    const bool found = sqlite3_changes(db_) > 0;
    transaction.commit();
    // Held until after the commit, so that no other program can take over an evening that is about
    // to vanish.
    lock->releaseAndRemove();
    summaries_.forget(evening);
    const std::optional<std::int64_t> leftOver = isLong ? std::optional<std::int64_t>(evening) : std::nullopt;
    // A long run of actions is cleared even when its evening's row was already missing. A
    // compaction that does not accept the further work is replaced.
    if ((found || isLong) && (!compaction_ || !compaction_->again(leftOver))) {
        // The old one has to be gone before the new one is made, so that two do not work on the
        // file at once.
        compaction_.reset();
        // It finds the actions left over by itself as it starts.
        compaction_ = std::make_unique<JournalCompaction>(file());
    }
    return found ? RemoveResult::Removed : RemoveResult::NotFound;
}

}  // namespace tavolix
