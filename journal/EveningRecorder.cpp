// SPDX-License-Identifier: GPL-3.0-or-later
#include "EveningRecorder.h"

#include <exception>
#include <vector>

#include "PermanenceExport.h"
#include "UnwrittenEvening.h"
#include "core/Bank.h"

namespace tavolix {

// Keeps an evening's start, limits and actions in memory until the journal has taken them, so a
// failing disk delays recording but does not stop the game. start(), record() and setLimits()
// change that memory and then call flush(), which writes through writePending() and turns the
// outcome into a switch between Recording and Failing. An evening is first wanted (startWanted_),
// then gets its id in evening_ from begin(), or is adopted from the journal by continueEvening()
// or resume(). close() ends it once nothing waits, while permanenceText() and keepUnwritten() put
// it into text when the journal cannot take the rest.
EveningRecorder::EveningRecorder(std::filesystem::path folder)
    : shared_(std::make_shared<SharedJournal>(std::move(folder)))
{
}

// The pointer must not be null: the methods, and the destructor too, use it without a check.
EveningRecorder::EveningRecorder(std::shared_ptr<SharedJournal> journal) : shared_(std::move(journal)) {}

// After a successful close() evening_ is empty and nothing is left to let go. Actions still in
// pending_ are not written here, so keepUnwritten() has to be called before.
EveningRecorder::~EveningRecorder()
{
    // A shared journal outlives this recorder: the evening is let go here,
    // as the journal's end would let it go.
    if (EveningJournal* journal = shared_->get(); evening_ && journal != nullptr) {
        journal->leave(*evening_);
    }
}

std::optional<EveningRecorder::Change> EveningRecorder::failed(const std::string& reason,
                                                              const JournalFailure& failure)
{
    failure_ = reason;
    failureFacts_ = failure;
    // The newest reason is stored even when recording was failing already, but only the step from
    // Recording to Failing returns a Change. Three failed writes in a row thus give one report,
    // while failure() names the third.
    if (state_ == State::Failing) {
        return std::nullopt;
    }
    state_ = State::Failing;
    return Change{State::Failing, reason, failure};
}

std::optional<EveningRecorder::Change> EveningRecorder::failed(const std::exception& error)
{
    const auto* journalError = dynamic_cast<const JournalError*>(&error);
    return failed(error.what(), journalError != nullptr ? journalError->failure() : JournalFailure{});
}

EveningJournal::Opened EveningRecorder::openJournal()
{
    return shared_->open();
}

EveningRecorder::Opening EveningRecorder::open()
{
    Opening opening;
    EveningJournal::Opened opened = openJournal();
    opening.keptDamagedFile = std::move(opened.keptDamagedFile);
    opening.unwrittenEvenings = UnwrittenEvening::announce(shared_->folder());
    if (opened.inUseElsewhere) {
        opening.damagedInUse = shared_->folder() / EveningJournal::FileName;
    }
    // The journal may have been opened earlier through another recorder, so journal() decides
    // here, not the pointer in `opened`.
    if (journal() == nullptr) {
        opening.change = failed(opened.error, opened.failure);
    } else if (const std::optional<JournalFailure>& unwritable = journal()->unwritable()) {
        const JournalError error(unwritable->operation, unwritable->path, unwritable->errorNumber);
        opening.change = failed(error);
    }
    return opening;
}

std::vector<UnfinishedEvening> EveningRecorder::findAllUnfinished(JournalFailure* problem)
{
    if (journal() == nullptr) {
        return {};
    }
    try {
        return journal()->findAllUnfinished();
    } catch (const JournalError& e) {
        if (problem != nullptr) {
            *problem = e.failure();
        }
    } catch (const std::exception&) {
        if (problem != nullptr) {
            *problem = {};
        }
    }
    return {};
}

void EveningRecorder::adopt(const EveningInfo& info)
{
    evening_ = info.id;
    startBalance_ = info.startBalance;
    limits_ = info.limits;
    table_ = info.table;
    startedAtMs_ = info.startedAtMs;
}

EveningJournal::Continuation EveningRecorder::continueEvening(std::int64_t evening, JournalFailure* problem,
                                                              std::optional<int> table)
{
    // Problems here go to the caller through `problem`; state_ and failure_ stay as they are,
    // because no evening of this recorder stopped being recorded.
    const EveningJournal::Continuation failed{EveningJournal::ContinueResult::Failed, std::nullopt};
    if (evening_ || startWanted_) {
        if (problem != nullptr) {
            *problem = {};
        }
        return failed;
    }
    try {
        if (const EveningJournal::Opened opened = openJournal(); journal() == nullptr) {
            throw JournalError(opened.error, opened.failure);
        }
        EveningJournal::Continuation continuation =
            journal()->continueEvening(evening, JournalAction::nowMs(), table);
        // NotFound and Open are answers, not errors: they are returned with the recorder
        // unchanged, so it can still start or continue another evening.
        if (continuation.result == EveningJournal::ContinueResult::Continued) {
            adopt(continuation.evening->info);
        }
        return continuation;
    } catch (const JournalError& e) {
        if (problem != nullptr) {
            *problem = e.failure();
        }
    } catch (const std::exception&) {
        if (problem != nullptr) {
            *problem = {};
        }
    }
    return failed;
}

std::optional<UnfinishedEvening> EveningRecorder::resume(std::int64_t evening, std::optional<int> table)
{
    if (journal() == nullptr || evening_ || startWanted_) {
        return std::nullopt;
    }
    try {
        std::optional<UnfinishedEvening> taken = journal()->takeOver(evening, table);
        if (taken) {
            adopt(taken->info);
        }
        return taken;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

void EveningRecorder::decline(std::int64_t evening)
{
    if (journal() == nullptr) {
        return;
    }
    try {
        journal()->markNotEnded(evening);
    } catch (const std::exception&) {
        // It is offered again next time; nothing is lost.
    }
}

std::optional<EveningRecorder::Change> EveningRecorder::start(std::int32_t startBalance, const EveningLimits& limits,
                                                             int table)
{
    if (evening_ || startWanted_) {
        return std::nullopt;
    }
    startWanted_ = true;
    startBalance_ = startBalance;
    limits_ = limits;
    // begin() throws for a table out of range, and as the start is tried again with the same
    // values, every later write would fail as well. So 0 or 1000 becomes 1 here.
    table_ = table >= 1 && table <= EveningInfo::MaxTable ? table : 1;
    startedAtMs_ = JournalAction::nowMs();
    return flush();
}

std::optional<EveningRecorder::Change> EveningRecorder::setLimits(const EveningLimits& limits)
{
    limits_ = limits;
    // An evening not yet in the file needs no separate write, since begin() gets limits_ as they
    // are by then.
    limitsChanged_ = evening_.has_value();
    return flush();
}

std::optional<EveningRecorder::Change> EveningRecorder::record(const JournalAction& action)
{
    // append() would throw for it each time, and from the front of the queue it would hold back
    // every action behind it.
    if (!action.recordable()) {
        return std::nullopt;  // the game accepts no such action, so it could never be played again
    }
    try {
        pending_.push_back(action);
    } catch (const std::exception& e) {
        return failed(e);
    }
    if (!evening_ && !startWanted_) {
        startWanted_ = true;
        startBalance_ = Bank::DefaultStartBalance;
        // The action's own time, so that the evening does not start later than its first action.
        startedAtMs_ = action.timeMs;
    }
    return flush();
}

void EveningRecorder::writePending()
{
    if (const EveningJournal::Opened opened = openJournal(); journal() == nullptr) {
        throw JournalError(opened.error, opened.failure);
    }
    if (!evening_ && startWanted_) {
        // evening_ is set only when begin() returns. After an exception the next flush() begins
        // again with the same start time, and once the id is there no second evening is begun.
        evening_ = journal()->begin(startBalance_, limits_, startedAtMs_, table_);
    }
    if (!evening_) {
        return;
    }
    if (limitsChanged_) {
        journal()->setLimits(*evening_, limits_);
        limitsChanged_ = false;
    }
    while (!pending_.empty()) {
        // Removed from the queue only after append() has returned. If the second of three actions
        // fails, the first is in the file and the other two wait in order for the next flush().
        journal()->append(*evening_, pending_.front());
        pending_.pop_front();
    }
}

std::optional<EveningRecorder::Change> EveningRecorder::flush()
{
    try {
        writePending();
    } catch (const std::exception& e) {
        return failed(e);
    }
    failure_.clear();
    failureFacts_ = {};
    if (state_ == State::Failing) {
        state_ = State::Recording;
        return Change{State::Recording, {}, {}};
    }
    return std::nullopt;
}

bool EveningRecorder::close()
{
    flush();
    // On false, evening_ and pending_ are kept, so close() can be tried again or keepUnwritten()
    // called. A recorder without an evening gets false too.
    if (!evening_ || !pending_.empty() || state_ == State::Failing) {
        return false;
    }
    try {
        // A start without a single action is no evening to keep.
        journal()->endOrRemoveEmpty(*evening_);
    } catch (const std::exception& e) {
        failed(e);
        return false;
    }
    evening_.reset();
    // With both cleared, the recorder accepts a new start(), resume() or continueEvening().
    startWanted_ = false;
    return true;
}

std::string EveningRecorder::permanenceText()
{
    EveningInfo info{0, startedAtMs_, std::nullopt, startBalance_, limits_};
    info.table = table_;
    std::vector<JournalAction> actions;
    if (evening_ && journal() != nullptr) {
        if (std::optional<EveningInfo> inFile = journal()->info(*evening_)) {
            info = *inFile;
        }
        actions = journal()->actions(*evening_);
    }
    // An action leaves pending_ once it is in the file, so the two parts do not overlap: 40
    // actions in the file and 2 waiting give 42, in the order played.
    actions.insert(actions.end(), pending_.begin(), pending_.end());
    return PermanenceExport::text(info, actions);
}

std::optional<std::filesystem::path> EveningRecorder::keepUnwritten(std::int64_t nowMs)
{
    if (pending_.empty()) {
        return std::nullopt;
    }
    std::string text;
    try {
        text = permanenceText();
    } catch (const std::exception&) {
        // The journal cannot be read either: what waits in memory, at least.
        EveningInfo info{0, startedAtMs_, std::nullopt, startBalance_, limits_};
        info.table = table_;
        text = PermanenceExport::text(info, std::vector<JournalAction>(pending_.begin(), pending_.end()));
    }
    return UnwrittenEvening::keep(shared_->folder(), text, nowMs);
}

}  // namespace tavolix
