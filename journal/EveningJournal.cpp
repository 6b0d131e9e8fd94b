// SPDX-License-Identifier: GPL-3.0-or-later
#include "EveningJournal.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <sqlite3.h>
#include <stdexcept>
#include <system_error>

#include "DataDirectory.h"
#include "EveningReplay.h"
#include "JournalFolderLock.h"
#include "SqliteError.h"
#include "platform/CalendarTime.h"
#include "platform/PrivateFile.h"
#include "stats/EveningAccount.h"

namespace tavolix {

namespace {

// The codes of the actions table: 0 to 36 a number, as GameSession keeps
// its history; the other actions after them.
constexpr std::int64_t ResetCode = 37;
constexpr std::int64_t StartBalanceCode = 38;
constexpr std::int64_t UndoCode = 39;

// A coup must never wait noticeably for another program's write.
constexpr int BusyTimeoutMs = 250;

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

bool fileExists(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// The errno value of a failed call of std::filesystem, on either system.
int errnoOf(const std::error_code& error)
{
    return error.default_error_condition().value();
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db)
    {
        const int rc = sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr);
        if (rc != SQLITE_OK) {
            throw SqliteError::from(db, rc);
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(statement_); }

    Statement& bind(int index, std::int64_t value)
    {
        check(sqlite3_bind_int64(statement_, index, value));
        return *this;
    }
    Statement& bind(int index, const std::optional<std::int64_t>& value)
    {
        check(value ? sqlite3_bind_int64(statement_, index, *value) : sqlite3_bind_null(statement_, index));
        return *this;
    }
    Statement& bind(int index, const std::string& text)
    {
        check(sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& bindNull(int index)
    {
        check(sqlite3_bind_null(statement_, index));
        return *this;
    }

    // True while there is a row.
    bool step()
    {
        const int rc = sqlite3_step(statement_);
        if (rc == SQLITE_ROW) {
            return true;
        }
        if (rc == SQLITE_DONE) {
            return false;
        }
        throw SqliteError::from(db_, rc);
    }

    std::int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }
    std::optional<std::int64_t> optionalInteger(int column) const
    {
        if (sqlite3_column_type(statement_, column) == SQLITE_NULL) {
            return std::nullopt;
        }
        return integer(column);
    }
    std::string text(int column) const
    {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return bytes == nullptr ? std::string() : std::string(bytes, static_cast<std::size_t>(
                                                                          sqlite3_column_bytes(statement_, column)));
    }

private:
    void check(int rc)
    {
        if (rc != SQLITE_OK) {
            throw SqliteError::from(db_, rc);
        }
    }

    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

void execute(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        std::string reason = message != nullptr ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        throw SqliteError::from(db, rc, reason);
    }
}

// A transaction rolled back unless committed.
class Transaction {
public:
    explicit Transaction(sqlite3* db) : db_(db) { execute(db, "BEGIN IMMEDIATE"); }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction()
    {
        if (!committed_) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    void commit()
    {
        execute(db_, "COMMIT");
        committed_ = true;
    }

private:
    sqlite3* db_;
    bool committed_ = false;
};

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, Closer>;

std::int64_t encode(const JournalAction& action)
{
    if (!action.recordable()) {
        throw std::invalid_argument(action.kind == JournalAction::Kind::Number
                                        ? "not a roulette number: " + std::to_string(action.number)
                                        : std::string("unknown action kind"));
    }
    switch (action.kind) {
    case JournalAction::Kind::Number:
        break;
    case JournalAction::Kind::Reset:
        return ResetCode;
    case JournalAction::Kind::StartBalance:
        return StartBalanceCode;
    case JournalAction::Kind::Undo:
        return UndoCode;
    }
    return action.number;
}

// Any code decodes: one that is none of the actions becomes a number
// outside 0 to 36, which the replay skips.
JournalAction decode(std::int64_t code, std::int64_t timeMs, std::string text)
{
    switch (code) {
    case ResetCode:
        return JournalAction::reset(timeMs);
    case StartBalanceCode:
        return JournalAction::startBalance(text, timeMs);
    case UndoCode:
        return JournalAction::undo(timeMs);
    default:
        return {JournalAction::Kind::Number, code, {}, timeMs};
    }
}

// The "damaged" verdict: the file is not SQLite, or its quick check finds
// errors. Other failures (locked, unreadable) are no verdict and throw.
std::optional<std::string> damage(sqlite3* db)
{
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr);
    std::string verdict;
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            const auto* row = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            if (row != nullptr && std::strcmp(row, "ok") != 0 && verdict.empty()) {
                verdict = row;
            }
        }
    }
    sqlite3_finalize(statement);
    const int primary = rc & 0xff;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) {
        return SqliteError::english(db, rc);
    }
    if (rc != SQLITE_DONE) {
        throw SqliteError::from(db, rc);
    }
    if (!verdict.empty()) {
        return "failed the quick check: " + verdict;
    }
    return std::nullopt;
}

int userVersion(sqlite3* db)
{
    Statement statement(db, "PRAGMA user_version");
    return statement.step() ? static_cast<int>(statement.integer(0)) : 0;
}

void migrate(sqlite3* db)
{
    Transaction transaction(db);
    const int version = userVersion(db);  // again, inside the transaction: another program may have been first
    if (version > EveningJournal::SchemaVersion) {
        const char* name = sqlite3_db_filename(db, "main");
        throw JournalError("the file was written by a newer version of Tavolix (schema version " +
                               std::to_string(version) + ")",
                           {JournalFailure::Operation::NewerVersion, name != nullptr ? name : "", 0});
    }
    if (version < 1) {
        execute(db, SchemaVersion1);
    }
    if (version < 2) {
        execute(db, Migration1To2);
    }
    if (version < EveningJournal::SchemaVersion) {
        execute(db, ("PRAGMA user_version = " + std::to_string(EveningJournal::SchemaVersion)).c_str());
    }
    transaction.commit();
}

// "evenings.sqlite3.damaged-YYYYMMDD-HHMMSS" in local time; a number after
// it when a file of that name is already there.
std::filesystem::path damagedName(const std::filesystem::path& file)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char stamp[32] = "unbekannt";
    if (CalendarTime::local(now, local)) {
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    }
    const std::string base = file.string() + ".damaged-" + stamp;
    std::filesystem::path name = base;
    for (int n = 2; std::filesystem::exists(name) || std::filesystem::exists(name.string() + "-wal"); ++n) {
        name = base + "-" + std::to_string(n);
    }
    return name;
}

// Moves the file and its -wal and -shm aside; never deletes anything.
std::filesystem::path keepDamaged(const std::filesystem::path& file)
{
    const std::filesystem::path kept = damagedName(file);
    std::error_code error;
    std::filesystem::rename(file, kept, error);
    if (error) {
        throw JournalError(JournalFailure::Operation::Rename, file, errnoOf(error));
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::filesystem::path from = file.string() + suffix;
        if (fileExists(from)) {
            std::filesystem::rename(from, kept.string() + suffix, error);
            if (error) {
                throw JournalError(JournalFailure::Operation::Rename, from, errnoOf(error));
            }
        }
    }
    return kept;
}

// Creates the file with mode 0600 before SQLite sees it (SQLite gives its
// -wal and -shm the same mode), whatever the umask.
void createFile(const std::filesystem::path& file)
{
    int error = 0;
    switch (PrivateFile::create(file, error)) {
    case PrivateFile::Result::Created:
    case PrivateFile::Result::Exists:
        return;
    case PrivateFile::Result::CreateFailed:
        throw JournalError(JournalFailure::Operation::CreateFile, file, error);
    case PrivateFile::Result::PermissionsFailed:
        throw JournalError(JournalFailure::Operation::SetPermissions, file, error);
    }
}

Database openDatabase(const std::string& name, int flags)
{
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    Database db(raw);
    if (rc != SQLITE_OK) {
        JournalFailure failure{JournalFailure::Operation::OpenFile, name, raw != nullptr ? sqlite3_system_errno(raw) : 0};
        throw JournalError("cannot open " + name + ": " + SqliteError::english(raw, rc), std::move(failure));
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, BusyTimeoutMs);
    return db;
}

// Opens the file for reading without creating anything beside it. While no
// program has it open there is no -wal and no -shm, and the file is read as
// immutable (SQLite then neither locks it nor creates a -shm); otherwise
// through the -wal and -shm that are there.
Database openForReading(const std::filesystem::path& file)
{
    if (fileExists(file.string() + "-wal") || fileExists(file.string() + "-shm")) {
        return openDatabase(file.string(), SQLITE_OPEN_READONLY);
    }
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : file.string()) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += c;
        } else {
            uri += '%';
            uri += Hex[u >> 4];
            uri += Hex[u & 15];
        }
    }
    uri += "?immutable=1";
    return openDatabase(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
}

}  // namespace

EveningJournal::Opened EveningJournal::open(const std::filesystem::path& folder, Mode mode)
{
    Opened opened;
    const std::filesystem::path file = folder / FileName;
    const auto newer = [&](int version) {
        return file.string() + " was written by a newer version of Tavolix (schema version " +
               std::to_string(version) + ")";
    };
    try {
        if (mode == Mode::ReadOnly) {
            if (!fileExists(file.string())) {
                opened.journal.reset(new EveningJournal(folder, mode, nullptr, 0));
                return opened;
            }
            Database db = openForReading(file);
            if (const std::optional<std::string> damaged = damage(db.get())) {
                opened.damaged = true;
                opened.error = file.string() + " is damaged: " + *damaged;
                return opened;
            }
            const int version = userVersion(db.get());
            if (version > SchemaVersion) {
                opened.error = newer(version);
                return opened;
            }
            opened.journal.reset(new EveningJournal(folder, mode, db.release(), version));
            return opened;
        }

        DataDirectory::prepare(folder);
        auto users = std::make_unique<JournalFolderLock>(folder);
        createFile(file);
        // Checked through a read-only connection, which leaves a damaged
        // file and its -wal as they are when it closes.
        std::optional<std::string> damaged = damage(openDatabase(file.string(), SQLITE_OPEN_READONLY).get());
        if (damaged) {
            opened.damaged = true;
            // Never from under a program that records into it: its evening
            // would go on in the kept file, out of sight. It stays in place
            // then, and is set aside by the next program that is alone.
            if (users->alone()) {
                opened.keptDamagedFile = keepDamaged(file);
                createFile(file);
            } else {
                opened.inUseElsewhere = true;
            }
        }
        Database db = openDatabase(file.string(), SQLITE_OPEN_READWRITE);
        if (const int version = userVersion(db.get()); version > SchemaVersion) {
            throw JournalError(newer(version), {JournalFailure::Operation::NewerVersion, file, 0});
        }
        execute(db.get(), "PRAGMA journal_mode = WAL");
        execute(db.get(), "PRAGMA synchronous = FULL");
        if (userVersion(db.get()) != SchemaVersion) {
            migrate(db.get());
        }
        users->opened();
        opened.journal.reset(new EveningJournal(folder, mode, db.release(), SchemaVersion));
        opened.journal->users_ = std::move(users);
    } catch (const JournalError& e) {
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

EveningJournal::EveningJournal(std::filesystem::path folder, Mode mode, sqlite3* db, int schemaVersion)
    : folder_(std::move(folder)), mode_(mode), db_(db), schemaVersion_(schemaVersion)
{
}

EveningJournal::~EveningJournal()
{
    open_.clear();
    sqlite3_close_v2(db_);
    users_.reset();  // only once the file is closed
}

std::filesystem::path EveningJournal::lockFile(std::int64_t evening) const
{
    return EveningLock::pathFor(folder_, evening);
}

void EveningJournal::requireWritable() const
{
    if (mode_ != Mode::ReadWrite) {
        throw JournalError("the journal is open for reading only");
    }
}

bool EveningJournal::hasTables() const
{
    return db_ != nullptr && schemaVersion_ >= 1;
}

bool EveningJournal::heldSomewhere(std::int64_t evening) const
{
    return open_.contains(evening) || EveningLock::isHeld(lockFile(evening));
}

std::optional<EveningLock> EveningJournal::takeIfFree(std::int64_t evening)
{
    requireWritable();
    if (open_.contains(evening)) {
        return std::nullopt;
    }
    return EveningLock::take(lockFile(evening));
}

EveningJournal::OpenEvening& EveningJournal::openHere(std::int64_t evening)
{
    requireWritable();
    const auto it = open_.find(evening);
    if (it == open_.end()) {
        throw std::invalid_argument("evening " + std::to_string(evening) + " is not open here");
    }
    return it->second;
}

std::int64_t EveningJournal::begin(std::int32_t startBalance, const EveningLimits& limits, std::int64_t startedAtMs)
{
    requireWritable();
    Transaction transaction(db_);
    Statement insert(db_,
                     "INSERT INTO evenings (started_at, start_balance, loss_limit, win_target, coup_limit) "
                     "VALUES (?, ?, ?, ?, ?)");
    insert.bind(1, startedAtMs)
        .bind(2, static_cast<std::int64_t>(startBalance))
        .bind(3, limits.lossLimit)
        .bind(4, limits.winTarget)
        .bind(5, limits.coupLimit)
        .step();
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
        lock->releaseAndRemove();
        throw;
    }
    open_.emplace(id, OpenEvening{std::move(*lock), 0});
    return id;
}

void EveningJournal::append(std::int64_t evening, const JournalAction& action)
{
    OpenEvening& here = openHere(evening);
    const std::int64_t code = encode(action);
    Statement insert(db_, "INSERT INTO actions (evening, seq, code, at, text) VALUES (?, ?, ?, ?, ?)");
    insert.bind(1, evening).bind(2, here.nextSeq).bind(3, code).bind(4, action.timeMs);
    if (action.kind == JournalAction::Kind::StartBalance) {
        insert.bind(5, action.text);
    } else {
        insert.bindNull(5);
    }
    insert.step();
    ++here.nextSeq;
}

void EveningJournal::end(std::int64_t evening, std::int64_t endedAtMs)
{
    OpenEvening& here = openHere(evening);
    Statement update(db_, "UPDATE evenings SET ended_at = ? WHERE id = ?");
    update.bind(1, endedAtMs).bind(2, evening).step();
    here.lock.releaseAndRemove();
    open_.erase(evening);
}

void EveningJournal::setLimits(std::int64_t evening, const EveningLimits& limits)
{
    openHere(evening);
    Statement update(db_, "UPDATE evenings SET loss_limit = ?, win_target = ?, coup_limit = ? WHERE id = ?");
    update.bind(1, limits.lossLimit).bind(2, limits.winTarget).bind(3, limits.coupLimit).bind(4, evening).step();
}

std::optional<EveningInfo> EveningJournal::info(std::int64_t evening)
{
    if (!hasTables()) {
        return std::nullopt;
    }
    const char* sql = schemaVersion_ >= 2
                          ? "SELECT id, started_at, ended_at, start_balance, loss_limit, win_target, coup_limit "
                            "FROM evenings WHERE id = ?"
                          : "SELECT id, started_at, ended_at, start_balance, NULL, NULL, NULL "
                            "FROM evenings WHERE id = ?";
    Statement select(db_, sql);
    select.bind(1, evening);
    if (!select.step()) {
        return std::nullopt;
    }
    EveningInfo info;
    info.id = select.integer(0);
    info.startedAtMs = select.integer(1);
    info.endedAtMs = select.optionalInteger(2);
    const std::int64_t balance = select.integer(3);
    info.startBalance = balance < std::numeric_limits<std::int32_t>::min() ||
                                balance > std::numeric_limits<std::int32_t>::max()
                            ? 0
                            : static_cast<std::int32_t>(balance);
    const EveningLimits stored{select.optionalInteger(4), select.optionalInteger(5), select.optionalInteger(6)};
    info.limits = stored.playerLimitsOnly(info.limitsDropped);
    return info;
}

std::vector<JournalAction> EveningJournal::actions(std::int64_t evening)
{
    std::vector<JournalAction> actions;
    if (!hasTables()) {
        return actions;
    }
    Statement select(db_, "SELECT code, at, text FROM actions WHERE evening = ? ORDER BY seq");
    select.bind(1, evening);
    while (select.step()) {
        actions.push_back(decode(select.integer(0), select.integer(1), select.text(2)));
    }
    return actions;
}

EveningStatus EveningJournal::statusOf(const EveningInfo& info)
{
    if (info.endedAtMs) {
        return EveningStatus::Ended;
    }
    if (heldSomewhere(info.id)) {
        return EveningStatus::Open;
    }
    return EveningStatus::NotEnded;
}

std::optional<UnfinishedEvening> EveningJournal::findUnfinished()
{
    if (!hasTables()) {
        return std::nullopt;
    }
    std::vector<std::int64_t> candidates;
    {
        Statement select(db_, "SELECT id FROM evenings WHERE ended_at IS NULL AND declined = 0 ORDER BY id DESC");
        while (select.step()) {
            candidates.push_back(select.integer(0));
        }
    }
    for (const std::int64_t id : candidates) {
        if (heldSomewhere(id)) {
            continue;
        }
        if (std::optional<EveningInfo> found = info(id)) {
            return UnfinishedEvening{*found, actions(id)};
        }
    }
    return std::nullopt;
}

bool EveningJournal::takeOver(std::int64_t evening)
{
    std::optional<EveningLock> lock = takeIfFree(evening);
    if (!lock) {
        return false;
    }
    // Read under the lock: the evening may have been ended or removed just
    // before it was taken.
    const std::optional<EveningInfo> found = info(evening);
    if (!found || found->endedAtMs) {
        lock->releaseAndRemove();
        return false;
    }
    Statement next(db_, "SELECT coalesce(max(seq) + 1, 0) FROM actions WHERE evening = ?");
    next.bind(1, evening);
    next.step();
    const std::int64_t nextSeq = next.integer(0);
    Statement update(db_, "UPDATE evenings SET declined = 0 WHERE id = ?");
    update.bind(1, evening).step();
    open_.emplace(evening, OpenEvening{std::move(*lock), nextSeq});
    return true;
}

bool EveningJournal::markNotEnded(std::int64_t evening)
{
    std::optional<EveningLock> lock = takeIfFree(evening);
    if (!lock) {
        return false;
    }
    Statement update(db_, "UPDATE evenings SET declined = 1 WHERE id = ? AND ended_at IS NULL");
    update.bind(1, evening).step();
    lock->releaseAndRemove();
    return true;
}

EveningSummary EveningJournal::summarize(const EveningInfo& info)
{
    const std::vector<JournalAction> recorded = actions(info.id);
    const ReplayResult replay = replayEvening(recorded, info.startBalance);
    EveningSummary summary;
    summary.info = info;
    summary.status = statusOf(info);
    summary.figures = EveningAccount::of(replay.session, info.limits);
    summary.skippedActions = replay.skipped;
    return summary;
}

std::optional<EveningSummary> EveningJournal::summary(std::int64_t evening)
{
    const std::optional<EveningInfo> found = info(evening);
    if (!found) {
        return std::nullopt;
    }
    return summarize(*found);
}

std::vector<EveningSummary> EveningJournal::list()
{
    std::vector<EveningSummary> summaries;
    if (!hasTables()) {
        return summaries;
    }
    std::vector<std::int64_t> ids;
    {
        Statement select(db_, "SELECT id FROM evenings ORDER BY id DESC");
        while (select.step()) {
            ids.push_back(select.integer(0));
        }
    }
    for (const std::int64_t id : ids) {
        if (std::optional<EveningSummary> found = summary(id)) {
            summaries.push_back(std::move(*found));
        }
    }
    return summaries;
}

std::optional<std::int64_t> EveningJournal::lastEvening()
{
    if (!hasTables()) {
        return std::nullopt;
    }
    Statement select(db_, "SELECT max(id) FROM evenings");
    select.step();
    return select.optionalInteger(0);
}

EveningJournal::RemoveResult EveningJournal::remove(std::int64_t evening)
{
    std::optional<EveningLock> lock = takeIfFree(evening);
    if (!lock) {
        return RemoveResult::Open;
    }
    Transaction transaction(db_);
    Statement deleteActions(db_, "DELETE FROM actions WHERE evening = ?");
    deleteActions.bind(1, evening).step();
    Statement deleteEvening(db_, "DELETE FROM evenings WHERE id = ?");
    deleteEvening.bind(1, evening).step();
    const bool found = sqlite3_changes(db_) > 0;
    transaction.commit();
    lock->releaseAndRemove();
    return found ? RemoveResult::Removed : RemoveResult::NotFound;
}

}  // namespace tavolix
