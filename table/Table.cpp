// SPDX-License-Identifier: GPL-3.0-or-later
#include "Table.h"

#include <span>
#include <utility>

#include "core/IntegerConversion.h"
#include "journal/EveningReplay.h"

namespace tavolix {

Table::Table(std::filesystem::path folder, const EveningLimits& limits) : recorder_(std::move(folder))
{
    watch_.setLimits(limits, session_.coups());
}

EveningRecorder::Opening Table::openJournal()
{
    if (journalOpened_) {
        return {};
    }
    journalOpened_ = true;
    return recorder_.open();
}

std::optional<Table::Unfinished> Table::findUnfinished(JournalFailure* problem)
{
    offer_.reset();
    std::optional<UnfinishedEvening> unfinished = recorder_.findUnfinished(problem);
    if (!unfinished) {
        return std::nullopt;
    }
    // The evening as it stood after its last action. An undo as the last
    // action is done here, not in the replay, so that its number is known.
    std::span<const JournalAction> actions(unfinished->actions);
    const bool undoLast = !actions.empty() && actions.back().kind == JournalAction::Kind::Undo;
    ReplayResult replay =
        replayEvening(undoLast ? actions.first(actions.size() - 1) : actions, unfinished->info.startBalance);
    std::optional<GameSession::Undone> undone;
    if (undoLast) {
        undone = replay.session.undo();
    }
    offer_ = Offer{std::move(*unfinished), std::move(replay.session), std::move(undone)};
    return Unfinished{offer_->session.coups().size(), offer_->session.game().bank().balanceDisplay()};
}

Table::Resumed Table::resume()
{
    if (!offer_ || started_) {
        return {};
    }
    Offer offer = std::move(*offer_);
    offer_.reset();
    if (!recorder_.resume(offer.evening.info.id)) {
        return {};
    }
    started_ = true;
    session_ = std::move(offer.session);
    statistics_ = EveningStatistics();
    statistics_.follow(session_);
    watch_.setLimits(offer.evening.info.limits, session_.coups());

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

void Table::decline()
{
    if (offer_) {
        recorder_.decline(offer_->evening.info.id);
        offer_.reset();
    }
}

std::optional<Table::Change> Table::start(std::string_view startBalanceText)
{
    offer_.reset();
    if (started_) {
        return std::nullopt;
    }
    started_ = true;
    const std::int32_t startBalance =
        IntegerConversion::parse(startBalanceText).value_or(Bank::DefaultStartBalance);
    session_.startUp(startBalance);
    statistics_ = EveningStatistics();
    follow();
    return recorder_.start(startBalance, limits());
}

Table::Entry Table::enter(std::string_view text)
{
    Entry entry{session_.enter(text), std::nullopt, std::nullopt};
    if (!entry.result.accepted()) {
        return entry;
    }
    entry.change = recorder_.record(JournalAction::numberPlayed(entry.result.coup->number));
    if (const std::optional<LimitReason> reached = follow()) {
        entry.limit = LimitQuestion{*reached, watch_.result(), session_.coups().size()};
    }
    return entry;
}

std::optional<Table::Change> Table::reset()
{
    session_.reset();
    const std::optional<Change> change = recorder_.record(JournalAction::reset());
    follow();
    return change;
}

Table::StartBalance Table::setStartBalance(std::string_view text)
{
    StartBalance outcome;
    outcome.error = session_.setStartBalance(text);
    if (!outcome.error) {
        outcome.change = recorder_.record(JournalAction::startBalance(std::string(text)));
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
    outcome.change = recorder_.record(JournalAction::undo());
    follow();
    if (undone->kind == GameSession::ActionKind::Number) {
        outcome.entryText = std::to_string(undone->number);
    }
    return outcome;
}

std::optional<Table::Change> Table::setLimits(const EveningLimits& limits)
{
    const std::optional<Change> change = recorder_.setLimits(limits);
    watch_.setLimits(limits, session_.coups());
    return change;
}

EveningJournal* Table::journal()
{
    if (recorder_.journal() == nullptr) {
        // Recording already fails and the player has been told; the next
        // action says when it works again.
        recorder_.open();
    }
    return recorder_.journal();
}

std::optional<LimitReason> Table::follow()
{
    statistics_.follow(session_);
    return watch_.follow(session_.coups());
}

}  // namespace tavolix
