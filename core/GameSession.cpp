/*
 * Wraps the game so that its actions can be taken back. An accepted number, reset or start balance
 * is applied to game_ first and then logged as one byte, with the start-balance texts and the
 * coups in lists of their own. At intervals a copy of the game from before the action is kept, and
 * undo restores such a copy and replays the logged bytes after it.
 */
#include "GameSession.h"

#include "IntegerConversion.h"

namespace tavolix {

void GameSession::startUp(std::int32_t startBalance)
{
    game_.startUp(startBalance);
    firstStartBalance_ = startBalance;
    actions_.clear();
    startBalances_.clear();
    checkpoints_.clear();
    coups_.clear();
}

// The argument before is read only when a checkpoint is due; at other times callers save the copy
// and pass game_ itself, already changed.
void GameSession::record(std::uint8_t action, const Game& before)
{
    if (checkpointDue()) {
        checkpoints_.push_back({before, startBalances_.size()});
    }
    actions_.push_back(action);
}

EntryResult GameSession::enter(std::string_view text)
{
    // The same checks as Game::enter, so that a refused text changes nothing.
    const std::optional<std::int32_t> value = IntegerConversion::parse(text);
    if (!value) {
        return {std::nullopt, IntegerConversion::notAnIntegerMessage(text)};
    }
    if (!isWheelNumber(*value)) {
        return {std::nullopt, Game::notARouletteNumberMessage(text)};
    }
    return {playNumber(*value), {}};
}

CoupOutcome GameSession::playNumber(Number number)
{
    const std::optional<Game> before = checkpointDue() ? std::optional<Game>(game_) : std::nullopt;
    // A number out of range throws here, before the log is touched.
    const CoupOutcome coup = game_.playNumber(number);
    record(static_cast<std::uint8_t>(coup.number), before ? *before : game_);
    coups_.push_back({coup.number, coup.stake, coup.win, game_.bank().SaldoNeu()});
    return coup;
}

void GameSession::reset()
{
    const std::optional<Game> before = checkpointDue() ? std::optional<Game>(game_) : std::nullopt;
    game_.reset();
    record(ResetCode, before ? *before : game_);
}

std::optional<std::string> GameSession::setStartBalance(std::string_view text)
{
    const std::optional<Game> before = checkpointDue() ? std::optional<Game>(game_) : std::nullopt;
    std::optional<std::string> error = game_.setStartBalance(text);
    if (!error) {
        // Recorded before the text is appended, so a checkpoint taken here counts the earlier
        // texts and a replay from it starts with this one.
        record(StartBalanceCode, before ? *before : game_);
        startBalances_.emplace_back(text);
    }
    return error;
}

std::optional<GameSession::Undone> GameSession::undo()
{
    if (actions_.empty()) {
        return std::nullopt;
    }
    const std::uint8_t last = actions_.back();
    actions_.pop_back();

    Undone undone;
    if (last == ResetCode) {
        undone.kind = ActionKind::Reset;
    } else if (last == StartBalanceCode) {
        undone.kind = ActionKind::StartBalance;
        undone.startBalance = std::move(startBalances_.back());
        startBalances_.pop_back();
    } else {
        undone.kind = ActionKind::Number;
        undone.number = last;
        coups_.pop_back();
    }

    // Back to the copy at or before the action, then forward through the
    // actions after the copy, up to just before the one taken back.
    const std::size_t target = actions_.size();
    // With an interval of 4, say, taking back the tenth action gives target 9 and k 2: the copy
    // from before action 8 (counted from 0) is restored and action 8 replayed. Taking back the
    // ninth gives target 8, and the copy alone is enough.
    const std::size_t k = target / CheckpointInterval;
    checkpoints_.resize(k + 1);
    game_ = checkpoints_[k].game;
    std::size_t startBalance = checkpoints_[k].startBalances;
    // Replays on game_ directly, as the session's own methods would log the actions again.
    for (std::size_t i = k * CheckpointInterval; i < target; ++i) {
        const std::uint8_t action = actions_[i];
        if (action == ResetCode) {
            game_.reset();
        } else if (action == StartBalanceCode) {
            game_.setStartBalance(startBalances_[startBalance++]);
        } else {
            game_.playNumber(action);
        }
    }
    if (target % CheckpointInterval == 0) {
        checkpoints_.pop_back();  // taken again with the next action
    }
    return undone;
}

std::size_t GameSession::undoMemory() const
{
    // Texts of up to 15 characters are taken to lie inside the string object; a capacity of 30
    // adds 31 bytes with the terminator.
    const auto heapText = [](const std::string& text) { return text.capacity() > 15 ? text.capacity() + 1 : 0; };
    std::size_t bytes = actions_.capacity() + checkpoints_.capacity() * sizeof(Checkpoint) +
                        startBalances_.capacity() * sizeof(std::string);
    for (const std::string& text : startBalances_) {
        bytes += heapText(text);
    }
    for (const Checkpoint& checkpoint : checkpoints_) {
        bytes += heapText(checkpoint.game.startBalanceText());
    }
    return bytes;
}

}  // namespace tavolix
