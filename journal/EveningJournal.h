// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "EveningLock.h"
#include "EveningSummaryCache.h"
#include "JournalAction.h"
#include "JournalError.h"
#include "JournalSchema.h"
#include "permanence/Number.h"
#include "stats/EveningFigures.h"
#include "stats/EveningLimits.h"

struct sqlite3;

namespace tavolix {

enum class EveningStatus {
    Open,      // being recorded by a running program (this one or another)
    Ended,     // ended normally
    NotEnded,  // its program died; offered for resuming, or declined
};

// One evening as the file holds it.
struct EveningInfo {
    std::int64_t id = 0;
    std::int64_t startedAtMs = 0;
    std::optional<std::int64_t> endedAtMs;
    std::int32_t startBalance = 0;
    EveningLimits limits;  // the limits in force now (setLimits()); unset when none
    // A stored limit was no value a player can set (EveningLimits::
    // playerValue(), from a damaged or foreign file) and is left out of
    // `limits`.
    bool limitsDropped = false;
    // The table (main window) it is played at, from 1; a stored value out
    // of range (a damaged file) reads as 1.
    int table = 1;
    static constexpr int MaxTable = 999;
    // How often it was continued after it had ended or was left unfinished,
    // and when last; its end is then the last one.
    std::int32_t continued = 0;
    std::optional<std::int64_t> continuedAtMs = std::nullopt;
    // Imported from a permanence file (importEvening()) rather than played
    // at a table here; the casino, its table and the day as the file or
    // the player named them, empty when unknown.
    bool imported = false;
    std::string casino{};
    std::string casinoTable{};
    std::string playedOn{};
    // The name of the file it was imported from (without its folder);
    // empty for a played evening and one imported before it was kept.
    std::string sourceFile{};
};

struct EveningSummary {
    EveningInfo info;
    EveningStatus status = EveningStatus::NotEnded;
    EveningFigures figures;
    std::size_t skippedActions = 0;  // actions the replay could not play
    // False when list() left the evening unplayed (its replay budget was
    // spent): `figures` and `skippedActions` are then empty, and summary()
    // gives them.
    bool figuresKnown = true;
};

// An evening read from a permanence file, for importEvenings(): its
// numbers and resets as actions, and where and when it was played, as far
// as known (empty otherwise).
struct ImportedEvening {
    std::int32_t startBalance = 0;
    std::vector<JournalAction> actions;
    std::string casino{};
    std::string casinoTable{};
    std::string playedOn{};
    std::string sourceFile{};  // the file's name, without its folder
};

// An evening whose program died, with what it recorded.
struct UnfinishedEvening {
    EveningInfo info;
    std::vector<JournalAction> actions;
};

// The evenings of one folder, in the SQLite file evenings.sqlite3 there.
//
// An evening is one run of the window: its start, the actions the player did
// (each committed to disk before append() returns) and its end. While an
// evening is open here, a lock file beside the database (EveningLock) tells
// other programs that it is alive.
//
// One object per thread. Unless said otherwise, every operation throws
// JournalError when the file cannot be read or written.
class EveningRows;
class JournalCheck;
class JournalCompaction;
class JournalFolderLock;

class EveningJournal {
public:
    static constexpr int SchemaVersion = JournalSchema::Version;
    static constexpr const char* FileName = "evenings.sqlite3";

    enum class Mode {
        // Creates the folder and the file, migrates old files, sets aside
        // damaged ones that no other journal has open.
        ReadWrite,
        // Changes nothing on disk; a missing file holds no evenings. Meant
        // for a short look (the simulator): while no program has the file
        // open it is read without locks, so keep such a journal no longer
        // than the look takes.
        ReadOnly,
    };

    struct Opened {
        std::unique_ptr<EveningJournal> journal;  // null when it could not be opened
        std::string error;                         // why not, when null
        JournalFailure failure;  // the facts behind `error`, for a German message
        // The file was damaged (not SQLite, or failing its quick check).
        // ReadWrite: it was kept under `keptDamagedFile` and a new file
        // started, or, while another journal had it open, left in place
        // (`inUseElsewhere`) and opened as it is; ReadOnly: nothing opened,
        // `error` says what is wrong.
        bool damaged = false;
        std::filesystem::path keptDamagedFile;
        bool inUseElsewhere = false;
    };

    // Opens the journal of `folder` (DataDirectory::defaultFolder() for the
    // player's). Never throws. A ReadWrite file that is not trusted
    // (JournalCheckMark) is checked after the open (startCheck()), unless it
    // cannot wait (JournalOpening).
    static Opened open(const std::filesystem::path& folder, Mode mode = Mode::ReadWrite);

    // Starts the check due after the open, on a thread of its own with a
    // read-only connection of its own (JournalCheck); nothing when none is
    // due or it has started. The first call also gives back, beside the
    // recording, what deletes before the open left (JournalCompaction). Left to the caller, so that a window can show
    // before the check takes its share of the processor. Never started, it
    // is no loss: the close checks the file in any case (JournalCheckMark::
    // checkAndMark()), and a damaged file is set aside by the next start.
    void startCheck();

    // The check of the file after the open, as far as it went.
    struct CheckReport {
        bool running = false;
        // What it found wrong, given once. The journal records on in the
        // file as it is; the check marked it for the next start, which sets
        // it aside before it opens it (JournalCheckMark::foundDamaged()).
        std::optional<std::string> damage;
    };
    // `running` while the check is due or runs; nothing to report when no
    // check was due, when it found no damage, or when it was reported
    // before. `wait`: starts it when due and waits for its end.
    CheckReport checkReport(bool wait = false);

    EveningJournal(const EveningJournal&) = delete;
    EveningJournal& operator=(const EveningJournal&) = delete;
    // Closes the file and releases the locks of evenings still open: they
    // are then unfinished, as after a crash.
    ~EveningJournal();

    const std::filesystem::path& folder() const { return folder_; }
    // Open for recording; false for a ReadOnly journal.
    bool writable() const { return mode_ == Mode::ReadWrite; }
    // A ReadOnly journal standing in for one that could not be opened for
    // recording because its folder cannot be written (SharedJournal): every
    // change then throws JournalError with these facts
    // (JournalFailure::Operation::ReadOnlyFolder).
    void standInFor(const JournalFailure& unwritable) { unwritable_ = unwritable; }
    const std::optional<JournalFailure>& unwritable() const { return unwritable_; }
    std::filesystem::path file() const { return folder_ / FileName; }

    // Starts an evening at table `table` (1 to EveningInfo::MaxTable, else
    // std::invalid_argument), open and locked here; returns its id (never
    // reused).
    std::int64_t begin(std::int32_t startBalance, const EveningLimits& limits = {},
                       std::int64_t startedAtMs = JournalAction::nowMs(), int table = 1);
    // Records one action of an evening open here, in one committed
    // transaction. Throws std::invalid_argument for a number outside 0 to 36
    // or an evening not open here; nothing is written then.
    void append(std::int64_t evening, const JournalAction& action);
    // Records evenings imported from a permanence file, each ended at
    // `atMs` and marked imported (EveningInfo::imported), all in one
    // transaction: all of them or, after an error, none. Throws
    // std::invalid_argument, before anything is written, for an action
    // that is not recordable. Returns their ids in order.
    std::vector<std::int64_t> importEvenings(std::span<const ImportedEvening> evenings,
                                             std::int64_t atMs = JournalAction::nowMs());
    // The imported evenings that hold the same numbers and resets as
    // `evening` (ImportedNumbers), oldest first: importing it again would
    // hold them twice.
    std::vector<EveningInfo> sameNumbers(const ImportedEvening& evening);
    // Lets go of an evening open here without ending it: it is unfinished
    // now, as after a crash. Nothing for an evening not open here.
    void leave(std::int64_t evening) noexcept { open_.erase(evening); }
    // The limits of an evening open here, changed while it is played.
    void setLimits(std::int64_t evening, const EveningLimits& limits);
    // Ends an evening open here normally and releases it.
    void end(std::int64_t evening, std::int64_t endedAtMs = JournalAction::nowMs());
    // As end(), but an evening that holds no action at all (started and
    // never played) is removed instead: it would be a row of nothing in the
    // list. True when it was removed.
    bool endOrRemoveEmpty(std::int64_t evening, std::int64_t endedAtMs = JournalAction::nowMs());

    // Every evening that is neither ended, nor declined, nor open in a
    // running program (this one or another), oldest first, each with its
    // actions: what a start after a crash offers, each to be resumed at a
    // table of its own.
    std::vector<UnfinishedEvening> findAllUnfinished();
    // Opens an evening that is not ended and not open in a running program
    // here, to record on where it stopped, at `table` when given (1 to
    // EveningInfo::MaxTable, else std::invalid_argument): an evening is
    // recorded at the table it is played at now. Returns it as it stands
    // under its lock, with its actions (another program may have played on
    // in it since it was offered); nothing when it is ended, missing or
    // open elsewhere.
    std::optional<UnfinishedEvening> takeOver(std::int64_t evening, std::optional<int> table = std::nullopt);
    enum class ContinueResult {
        Continued,
        NotFound,
        Open,
        Failed,  // EveningRecorder only: the journal could not be read or written, or it records another evening
    };
    struct Continuation {
        ContinueResult result = ContinueResult::NotFound;
        // Continued: the evening as it was before (its last end, if any),
        // with its actions, to be played again before recording goes on.
        std::optional<UnfinishedEvening> evening;
    };
    // Continues an evening, ended or unfinished, that no running program
    // has open: it is opened and locked here and runs again (no end until
    // end() gives it a new one); the journal counts the continuation and
    // keeps its time. Open when a running program, this one included, has
    // it open. Given a `table` (as for takeOver()), it is recorded at that
    // table from now on, and the evening returned names it.
    Continuation continueEvening(std::int64_t evening, std::int64_t atMs = JournalAction::nowMs(),
                                 std::optional<int> table = std::nullopt);
    // The player declined to resume it: it stays "not ended" and is not
    // offered again. False when it is open in a running program.
    bool markNotEnded(std::int64_t evening);

    // Every evening, newest first, with its figures. The first call plays
    // every evening again (about as much as the coups in the file); later
    // ones only those that changed since (EveningSummaryCache). Given a
    // `replayBudget`, it plays newest first only until that many actions
    // are played, and leaves the other evenings that need playing without
    // figures (EveningSummary::figuresKnown).
    std::vector<EveningSummary> list(std::optional<std::int64_t> replayBudget = std::nullopt);
    // One evening's figures. A running evening is kept played, and read
    // again after an action only by the actions that came since: what a
    // view that follows it after every action asks for.
    std::optional<EveningSummary> summary(std::int64_t evening);
    std::optional<EveningInfo> info(std::int64_t evening);
    std::vector<JournalAction> actions(std::int64_t evening);
    // The id of the newest evening.
    std::optional<std::int64_t> lastEvening();

    enum class RemoveResult { Removed, NotFound, Open };
    // Deletes an evening and its actions, unless a running program has it
    // open. The actions of a long evening, and the disk space it took, are
    // deleted and given back afterwards, beside the recording
    // (JournalCompaction).
    RemoveResult remove(std::int64_t evening);
    // The giving back of the space after the last remove(), for the tests
    // and the benchmark; null when there was none.
    JournalCompaction* compaction() const { return compaction_.get(); }


    // The status an evening with this info has now.
    EveningStatus statusOf(const EveningInfo& info);

private:
    struct OpenEvening {
        EveningLock lock;
        std::int64_t nextSeq = 0;
    };

    EveningJournal(std::filesystem::path folder, Mode mode, sqlite3* db, int schemaVersion);

    // Its figures kept, or replayed (adding the actions played to `played`);
    // with `keepPlayed`, a running evening is kept played to play on.
    EveningSummary summarize(const EveningInfo& info, std::int64_t nextSeq, std::int64_t* played = nullptr,
                             bool keepPlayed = false);
    std::filesystem::path lockFile(std::int64_t evening) const;
    void requireWritable() const;
    // A table number, when given, is 1 to EveningInfo::MaxTable; else
    // std::invalid_argument.
    static void requireTable(std::optional<int> table);
    // False for a read-only journal without a file, or one older than the
    // tables: no evenings then.
    bool hasTables() const;
    EveningRows rows() const;
    // Open here or in another running program.
    bool heldSomewhere(std::int64_t evening) const;
    // The lock of an evening nobody has open (writable journals only);
    // nothing when it is open here or elsewhere.
    std::optional<EveningLock> takeIfFree(std::int64_t evening);
    // The evening open here (writable journals only); throws
    // std::invalid_argument when it is not.
    OpenEvening& openHere(std::int64_t evening);

    std::filesystem::path folder_;
    Mode mode_;
    sqlite3* db_;        // null: read-only and no file yet
    int schemaVersion_;  // of the file as opened (read-only mode does not migrate)
    std::map<std::int64_t, OpenEvening> open_;
    EveningSummaryCache summaries_;
    std::unique_ptr<JournalFolderLock> users_;  // ReadWrite: this journal counts as a user of the file
    bool checkDue_ = false;                     // not trusted, and not checked before the open
    std::unique_ptr<JournalCheck> check_;       // the check after the open, until reported
    std::unique_ptr<JournalCompaction> compaction_;
    std::optional<JournalFailure> unwritable_;
    bool compactionStarted_ = false;
};

}  // namespace tavolix
