// SPDX-License-Identifier: GPL-3.0-or-later
#include "Table.h"

#include <utility>

#include "core/IntegerConversion.h"

namespace tavolix {

Table::Table(std::filesystem::path folder, const EveningLimits& limits, int number)
    : folder_(std::move(folder)), number_(number), recorder_(std::make_unique<EveningRecorder>(folder_))
{
    watch_.setLimits(limits, statistics_);
}

EveningRecorder::Opening Table::openJournal()
{
    if (journalOpened_) {
        return {};
    }
    journalOpened_ = true;
    return recorder_->open();
}

std::vector<EveningOffer> Table::findAllUnfinished(JournalFailure* problem)
{
    std::vector<EveningOffer> offers;
    for (UnfinishedEvening& evening : recorder_->findAllUnfinished(problem)) {
        offers.push_back(EveningOffer::replay(std::move(evening)));
    }
    return offers;
}

Table::Unfinished Table::summary(const EveningOffer& offer)
{
    return Unfinished{offer.coups(), offer.balance(), offer.table()};
}

Table::Resumed Table::resume(EveningOffer offer)
{
    if (started_) {
        return {};
    }
    openJournal();
    std::optional<UnfinishedEvening> current = recorder_->resume(offer.id(), number_);
    if (!current) {
        return {};
    }
    // Another program may have played on in it while the player was asked:
    // what goes on is the evening as the journal holds it under its lock.
    if (current->actions != offer.evening.actions) {
        offer = EveningOffer::replay(std::move(*current));
    } else {
        offer.evening.info = current->info;
    }
    return takeUp(std::move(offer));
}

void Table::decline(const EveningOffer& offer)
{
    recorder_->decline(offer.id());
}

Table::Continued Table::continueEvening(std::int64_t evening, JournalFailure* problem)
{
    Continued outcome;
    if (!session_.coups().empty()) {
        if (problem != nullptr) {
            *problem = {};
        }
        return outcome;
    }
    // Taken up by a recorder of its own first: when it cannot be continued,
    // this table's evening goes on as if nothing had been asked.
    auto recorder = std::make_unique<EveningRecorder>(folder_, recorder_->sharedJournal());
    EveningJournal::Continuation continuation = recorder->continueEvening(evening, problem, number_);
    outcome.result = continuation.result;
    if (continuation.result != EveningJournal::ContinueResult::Continued || !continuation.evening) {
        return outcome;
    }
    giveWay();
    if (EveningJournal* before = recorder_->journal();
        before != nullptr && recorder->journal() != nullptr && before != recorder->journal()) {
        // The list of the evenings reads through this table's journal:
        // what it knows of the evenings goes with it.
        recorder->journal()->takeSummaries(*before);
    }
    recorder_ = std::move(recorder);
    journalOpened_ = true;
    outcome.resumed = takeUp(EveningOffer::replay(std::move(*continuation.evening)));
    return outcome;
}

void Table::giveWay()
{
    // Ended normally; without a single action it is removed
    // (EveningRecorder::close()). When that fails it stays unfinished and
    // is offered at the next start, as after a crash.
    recorder_->close();
}

Table::Resumed Table::takeUp(EveningOffer offer)
{
    started_ = true;
    session_ = std::move(offer.session);
    statistics_ = EveningStatistics();
    statistics_.follow(session_);
    watch_.setLimits(offer.evening.info.limits, statistics_);

    Resumed resumed;
    resumed.resumed = true;
    resumed.limitsDropped = offer.evening.info.limitsDropped;
    const std::vector<JournalAction>& actions = offer.evening.actions;
    for (auto it = actions.rbegin(); it != actions.rend(); ++it) {
        if (it->kind == JournalAction::Kind::StartBalance) {
            resumed.startBalanceText = it->text;
            break;
        }
    }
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
    entry.change = recorder_->record(JournalAction::numberPlayed(entry.result.coup->number));
    if (const std::optional<LimitReason> reached = follow()) {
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
    watch_.setLimits(limits, statistics_);
    return change;
}

EveningJournal* Table::journal()
{
    if (recorder_->journal() == nullptr) {
        // Recording already fails and the player has been told; the next
        // action says when it works again.
        recorder_->open();
    }
    return recorder_->journal();
}

std::optional<LimitReason> Table::follow()
{
    statistics_.follow(session_);
    return watch_.follow(statistics_);
}

}  // namespace tavolix
