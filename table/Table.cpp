// SPDX-License-Identifier: GPL-3.0-or-later
#include "Table.h"

#include <cstdio>
#include <utility>

#include "core/IntegerConversion.h"
#include "platform/Utf8Path.h"

namespace tavolix {

// Runs one table's evening and keeps the session, its figures, the limits and the recording in
// step. An action changes session_ first and is then recorded, and follow() brings the figures
// and, from them, the limits up to date; a text or an undo the session refuses goes no further. An
// evening begins once, by start() or by taking up a stored one, and started_ guards that. resume()
// and continueEvening() both end in takeUp(), after a recorder has got hold of the evening.
Table::Table(std::shared_ptr<SharedJournal> journal, const EveningLimits& limits, int number)
    : number_(number), recorder_(std::make_unique<EveningRecorder>(std::move(journal)))
{
    // Set in the body because statistics_ is declared after watch_ and does not exist yet while
    // the initializers run.
    watch_.setLimits(limits, statistics_);
}

Table::Table(std::filesystem::path folder, const EveningLimits& limits, int number)
    : Table(std::make_shared<SharedJournal>(std::move(folder)), limits, number)
{
}

Table::Resumed Table::resume(EveningOffer offer)
{
    if (started_) {
        return {};
    }
    recorder_->sharedJournal()->open();
    std::optional<UnfinishedEvening> current = recorder_->resume(offer.id(), number_);
    if (!current) {
        // started_ is still false here, so start() can begin a new evening at this table.
        return {};
    }
    // Another program may have played on in it while the player was asked:
    // what goes on is the evening as the journal holds it under its lock.
    if (current->actions != offer.evening.actions) {
        offer = EveningOffer::replay(std::move(*current));
    } else {
        // The same actions give the same session, so the replay made for the offer is kept and
        // only the info is taken afresh.
        offer.evening.info = current->info;
    }
    return takeUp(std::move(offer));
}

Table::Continued Table::continueEvening(std::int64_t evening, JournalFailure* problem)
{
    Continued outcome;
    if (!session_.coups().empty()) {
        // The result stays Failed; clearing the problem keeps an older failure from being read as
        // the reason.
        if (problem != nullptr) {
            *problem = {};
        }
        return outcome;
    }
    // Taken up by a recorder of its own first: when it cannot be continued,
    // this table's evening goes on as if nothing had been asked.
    auto recorder = std::make_unique<EveningRecorder>(recorder_->sharedJournal());
    EveningJournal::Continuation continuation = recorder->continueEvening(evening, problem, number_);
    outcome.result = continuation.result;
    if (continuation.result != EveningJournal::ContinueResult::Continued || !continuation.evening) {
        return outcome;
    }
    // This table's evening, still without a coup, gives way: ended
    // normally, and without a single action removed.
    std::unique_ptr<EveningRecorder> gaveWay = std::exchange(recorder_, std::move(recorder));
    // The new recorder is already in place, so whatever this end runs into, the evening being
    // continued is not held up by it.
    endUnasked(*gaveWay);
    outcome.resumed = takeUp(EveningOffer::replay(std::move(*continuation.evening)));
    return outcome;
}

bool Table::end()
{
    // close() is tried first, so the count is of what still waits after that attempt.
    return recorder_->close() || recorder_->pendingActions() == 0;
}

void Table::endUnasked()
{
    endUnasked(*recorder_);
}

void Table::endUnasked(EveningRecorder& recorder)
{
    if (recorder.close() || recorder.pendingActions() == 0) {
        return;
    }
    // Reached only when close() failed with actions waiting. The file is tried next, and the
    // actions go to standard error only when there is no file either.
    if (const std::optional<std::filesystem::path> kept = recorder.keepUnwritten(JournalAction::nowMs())) {
        std::fprintf(stderr, "tavolix: the end of the evening could not be written (%s); kept as %s\n",
                     recorder.failure().c_str(), Utf8Path::text(*kept).c_str());
        return;
    }
    // Not even that: the session's log keeps them.
    std::string actions;
    // Each entry brings its own leading space, which the message below relies on: 17, 4 and an
    // undo end it with "not on disk: 17 4 undo".
    for (const JournalAction& action : recorder.pending()) {
        switch (action.kind) {
        case JournalAction::Kind::Number:
            actions += ' ';
            actions += std::to_string(action.number);
            break;
        case JournalAction::Kind::Reset:
            actions += " R";
            break;
        case JournalAction::Kind::Undo:
            actions += " undo";
            break;
        case JournalAction::Kind::StartBalance:
            actions += " start-balance=";
            actions += action.text;
            break;
        }
    }
    std::fprintf(stderr, "tavolix: the end of the evening could not be written (%s); not on disk:%s\n",
                 recorder.failure().c_str(), actions.c_str());
}

Table::Resumed Table::takeUp(EveningOffer offer)
{
    started_ = true;
    session_ = std::move(offer.session);
    // Fresh figures, because the session was replaced and not played on from the old one.
    statistics_ = EveningStatistics();
    statistics_.follow(session_);
    // Needs the figures just built: limits the replayed coups already reached are noted without a
    // question.
    watch_.setLimits(offer.evening.info.limits, statistics_);

    Resumed resumed;
    resumed.resumed = true;
    resumed.limitsDropped = offer.evening.info.limitsDropped;
    const std::vector<JournalAction>& actions = offer.evening.actions;
    // Searched from the end so that the newest text wins. Undo actions are not looked at: 1000,
    // then 500, then an undo still gives 500.
    for (auto it = actions.rbegin(); it != actions.rend(); ++it) {
        if (it->kind == JournalAction::Kind::StartBalance) {
            resumed.startBalanceText = it->text;
            break;
        }
    }
    // 17, 4, undo puts 4 in the field; 17, 4 empties it; an evening without actions leaves
    // entryText unset and the field alone.
    if (offer.undone && offer.undone->kind == GameSession::ActionKind::Number) {
        resumed.entryText = std::to_string(offer.undone->number);
    } else if (!actions.empty()) {
        resumed.entryText = std::string();
    }
    return resumed;
}

std::optional<Table::Change> Table::start(std::string_view startBalanceText)
{
    if (started_) {
        return std::nullopt;
    }
    // Set before anything is recorded, so a start whose recording fails still counts as the start.
    started_ = true;
    const std::int32_t startBalance =
        IntegerConversion::parse(startBalanceText).value_or(Bank::DefaultStartBalance);
    session_.startUp(startBalance);
    statistics_ = EveningStatistics();
    follow();
    return recorder_->start(startBalance, limits(), number_);
}

Table::Entry Table::enter(std::string_view text)
{
    Entry entry{session_.enter(text), std::nullopt, std::nullopt};
    if (!entry.result.accepted()) {
        return entry;
    }
    // Records the number the session took, not the text typed.
    entry.change = recorder_->record(JournalAction::numberPlayed(entry.result.coup->number));
    if (const std::optional<LimitReason> reached = follow()) {
        // follow() has just run in the condition, so the result and the count both include the
        // coup just entered.
        entry.limit = LimitQuestion{*reached, statistics_.figures().net(), session_.coups().size()};
    }
    return entry;
}

std::optional<Table::Change> Table::reset()
{
    session_.reset();
    const std::optional<Change> change = recorder_->record(JournalAction::reset());
    follow();
    return change;
}

Table::StartBalance Table::setStartBalance(std::string_view text)
{
    StartBalance outcome;
    outcome.error = session_.setStartBalance(text);
    if (!outcome.error) {
        // The text itself is recorded, because takeUp() later gives it back to the start-balance
        // dialog.
        outcome.change = recorder_->record(JournalAction::startBalance(std::string(text)));
        follow();
    }
    return outcome;
}

Table::Undo Table::undo()
{
    Undo outcome;
    const std::optional<GameSession::Undone> undone = session_.undo();
    if (!undone) {
        return outcome;
    }
    outcome.undone = true;
    // The undo is recorded as a further action, and a later replay carries it out again.
    outcome.change = recorder_->record(JournalAction::undo());
    follow();
    if (undone->kind == GameSession::ActionKind::Number) {
        outcome.entryText = std::to_string(undone->number);
    }
    return outcome;
}

std::optional<Table::Change> Table::setLimits(const EveningLimits& limits)
{
    const std::optional<Change> change = recorder_->setLimits(limits);
    // Checks all coups so far again under the new limits, so that later calls of follow() report
    // only what is reached from now on.
    watch_.setLimits(limits, statistics_);
    return change;
}

std::optional<LimitReason> Table::follow()
{
    // The figures come first, since the watch reads each coup's result from them.
    statistics_.follow(session_);
    return watch_.follow(statistics_);
}

}  // namespace tavolix
