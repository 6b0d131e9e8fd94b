#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Game.h"

namespace tavolix {

// The game of one evening at the table, with a way back: every action that
// changes the game (an accepted number, "Reset", an accepted start balance)
// can be taken back, one after the other, to the start of the run. Also
// keeps every settled coup for the statistics.
//
// The history holds the actions themselves (a byte each, a text for a start
// balance) and a full copy of the game before every 128th action. Taking an
// action back restores the copy before it and plays the actions after the
// copy again through the same engine, which yields exactly the state before
// the action, displays included.
class GameSession {
public:
    enum class ActionKind : std::uint8_t { Number, Reset, StartBalance };

    struct Undone {
        ActionKind kind = ActionKind::Number;
        Number number = 0;       // for a number taken back
        std::string startBalance; // for a start balance taken back: its text
    };

    // One settled coup and the balance after it.
    struct Coup {
        Number number = 0;
        std::int32_t stake = 0;
        std::int32_t win = 0;
        Pieces balance = 0;
    };

    static constexpr std::size_t CheckpointInterval = 128;

    // The game as at program start, before the start-up initialisation.
    GameSession() = default;
    // The start-up initialisation; the run, and its history, start here.
    void startUp(std::int32_t startBalance = Bank::DefaultStartBalance);

    EntryResult enter(std::string_view text);
    // A number already known to be 0 to 36, played and kept like an
    // accepted entry; throws std::out_of_range for any other.
    CoupOutcome playNumber(Number number);
    void reset();
    std::optional<std::string> setStartBalance(std::string_view text);

    bool canUndo() const { return !actions_.empty(); }
    // Takes the last action back; nothing when there is none.
    std::optional<Undone> undo();

    const Game& game() const { return game_; }
    // Every coup settled since the start of the run, in order.
    const std::vector<Coup>& coups() const { return coups_; }
    // The start balance the run started with.
    Pieces firstStartBalance() const { return firstStartBalance_; }

    // Bytes held for taking actions back.
    std::size_t undoMemory() const;

private:
    struct Checkpoint {
        Game game;                   // the game before action k * interval
        std::size_t startBalances;   // start balance texts used before it
    };

    // Records an action that was applied to the game; `before` is the game
    // as it was, kept when a checkpoint is due.
    void record(std::uint8_t action, const Game& before);
    bool checkpointDue() const { return actions_.size() % CheckpointInterval == 0; }

    static constexpr std::uint8_t ResetCode = 37;
    static constexpr std::uint8_t StartBalanceCode = 38;

    Game game_;
    Pieces firstStartBalance_ = 0;
    std::vector<std::uint8_t> actions_;        // 0 to 36: a number; or one of the codes
    std::vector<std::string> startBalances_;   // texts of the start balances, in order
    std::vector<Checkpoint> checkpoints_;
    std::vector<Coup> coups_;
};

}  // namespace tavolix
