// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "EveningJournal.h"
#include "JournalAction.h"
#include "SharedJournal.h"

namespace tavolix {

// The window's side of the journal: records the evening action by action
// and keeps the game going when the disk does not. An action that cannot be
// written waits in memory; every later call writes the waiting ones first,
// in order, so nothing is lost once the disk is back. The calls that write
// report when recording stops ("failing", with the reason) and when it works
// again, once each, for the window to tell the player.
//
// At program start: open() (and tell the player about a damaged file kept
// aside), findAllUnfinished(), which offers every evening a crash left,
// and, as the player chooses, resume() one of them at each table (with the
// session from replayEvening()) or decline() it; then start() unless
// resumed. Each table has a recorder of its own, all of them recording
// through the program's one journal; continueEvening() takes up an evening
// the player chose in the list.
// record() after every accepted action, before the window shows its result;
// close() when the window closes.
//
// Never throws. One object per thread.
class EveningRecorder {
public:
    enum class State { Recording, Failing };

    struct Change {
        State state = State::Recording;
        std::string reason;      // why recording fails, in English; empty when it works again
        JournalFailure failure;  // the facts behind `reason`, for the player's message

        bool operator==(const Change&) const = default;
    };

    struct Opening {
        // A damaged file was kept under this name and a new one started.
        std::filesystem::path keptDamagedFile;
        // A damaged file that another program records into: left in place
        // and recorded into as it is.
        std::filesystem::path damagedInUse;
        std::optional<Change> change;
        // Evenings whose last coups could not be written when a program
        // ended, kept as permanence files since the last start
        // (UnwrittenEvening); named to the player once.
        std::vector<std::filesystem::path> unwrittenEvenings;
    };

    // Records into the journal of `folder`, of its own, opened by open() or
    // the first write.
    explicit EveningRecorder(std::filesystem::path folder);
    // Records into the program's journal, shared with its other recorders
    // (so that a second table or a continued evening costs no second
    // opening and check of the file).
    explicit EveningRecorder(std::shared_ptr<SharedJournal> journal);
    // Leaves an evening that was not closed unfinished, as a crash would.
    ~EveningRecorder();

    // Opens the journal. When this fails, the next write tries again.
    Opening open();

    // Every evening a dead program left (EveningJournal::
    // findAllUnfinished()), oldest first, whether or not this recorder
    // records an evening: after a crash each is offered to a table of its
    // own, which resumes it with its own recorder. Empty when the journal is
    // not open or cannot be read; then `problem` (if given) receives why.
    std::vector<UnfinishedEvening> findAllUnfinished(JournalFailure* problem = nullptr);
    // Records on in an evening that had ended or was left unfinished and
    // that no running program has open (EveningJournal::continueEvening()):
    // the window replays the returned actions, then records as usual;
    // close() gives the evening its new end. Failed, with `problem` (if
    // given) saying why, when the journal cannot be opened or written, or
    // this recorder already records an evening.
    // Given a `table`, the evening is recorded at that table from now on.
    EveningJournal::Continuation continueEvening(std::int64_t evening, JournalFailure* problem = nullptr,
                                                 std::optional<int> table = std::nullopt);
    // Records on in an unfinished evening, at `table` when given
    // (EveningJournal::takeOver()). Returns the evening as the journal
    // holds it now, for the window to compare with what it replayed;
    // nothing when another program took it first (then start a new one).
    std::optional<UnfinishedEvening> resume(std::int64_t evening, std::optional<int> table = std::nullopt);
    // The player did not want it back: it is not offered again.
    void decline(std::int64_t evening);

    // Starts a new evening now. When it cannot be written, it starts with
    // the first write that works, with this time and start balance.
    // The evening is played at table `table` (see EveningInfo::table).
    std::optional<Change> start(std::int32_t startBalance, const EveningLimits& limits = {}, int table = 1);

    // Records an accepted action, after the ones still waiting. Without
    // start() or resume() before, starts an evening with the default start
    // balance first. A number outside 0 to 36 is no action of the game and
    // is not recorded.
    std::optional<Change> record(const JournalAction& action);

    // The player changed the limits: recorded with the evening (now, or
    // with the next write that works).
    std::optional<Change> setLimits(const EveningLimits& limits);

    // Writes what waits and ends the evening normally. False when that
    // failed: the evening then stays unfinished.
    bool close();

    State state() const { return state_; }
    std::size_t pendingActions() const { return pending_.size(); }
    // The actions waiting in memory, oldest first.
    const std::deque<JournalAction>& pending() const { return pending_; }
    // Why the last write failed; empty while recording works.
    const std::string& failure() const { return failure_; }
    // The facts behind failure(), for the player's message.
    const JournalFailure& failureFacts() const { return failureFacts_; }
    // The evening so far as a permanence file (PermanenceExport): what the
    // file holds of it, then what waits in memory. For saving an evening
    // elsewhere when the journal cannot take the rest. Throws JournalError
    // when the part in the file cannot be read.
    std::string permanenceText();
    // When actions still wait in memory: the evening as a permanence file in
    // the data folder (UnwrittenEvening), for a program that ends with no
    // one left to ask. Its path, or nothing when nothing waits or the file
    // could not be written either.
    std::optional<std::filesystem::path> keepUnwritten(std::int64_t nowMs);
    // The evening being recorded, once it is in the file.
    std::optional<std::int64_t> evening() const { return evening_; }
    // The open journal (for the list of evenings), or null.
    EveningJournal* journal() { return shared_->get(); }
    // The same, to be shared with another recorder of the same folder.
    const std::shared_ptr<SharedJournal>& sharedJournal() const { return shared_; }

private:
    // Opens the journal unless it is open; what EveningJournal::open()
    // reported besides the journal (why not, when it stays closed).
    EveningJournal::Opened openJournal();
    // Opens what is missing and writes what waits; the change it caused.
    std::optional<Change> flush();
    void writePending();
    std::optional<Change> failed(const std::string& reason, const JournalFailure& failure = {});
    std::optional<Change> failed(const std::exception& error);
    // Records on in this evening, taken up from the journal.
    void adopt(const EveningInfo& info);

    std::shared_ptr<SharedJournal> shared_;
    std::optional<std::int64_t> evening_;
    bool startWanted_ = false;
    std::int32_t startBalance_ = 0;
    EveningLimits limits_;
    int table_ = 1;
    bool limitsChanged_ = false;  // to be written to an evening already in the file
    std::int64_t startedAtMs_ = 0;
    std::deque<JournalAction> pending_;
    State state_ = State::Recording;
    std::string failure_;
    JournalFailure failureFacts_;
};

}  // namespace tavolix
