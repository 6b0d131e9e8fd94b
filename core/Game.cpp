/*
 * Prepares and changes the game around a coup. Typed text is parsed and checked before any state
 * changes, and an accepted number goes on to playNumber. The start balance is kept both as a
 * number in the bank and as display text.
 */
#include "Game.h"

#include <stdexcept>

#include "IntegerConversion.h"

namespace tavolix {

void Game::startUp(std::int32_t startBalance)
{
    permanenz_.clear();
    panel_.clearMarks();
    CoupZaehler_ = 0;
    table_.clearStake();
    bank_.setAnfangssaldo(startBalance);
    startBalanceText_ = std::to_string(startBalance);
}

EntryResult Game::enter(std::string_view text)
{
    const std::optional<std::int32_t> value = IntegerConversion::parse(text);
    if (!value) {
        return {std::nullopt, IntegerConversion::notAnIntegerMessage(text)};
    }
    if (!isWheelNumber(*value)) {
        return {std::nullopt, notARouletteNumberMessage(text)};
    }
    return {playNumber(*value), {}};
}

void Game::refuseNumber(Number number)
{
    throw std::out_of_range("not a roulette number: " + std::to_string(number));
}

// CoupZaehler_ and the bank are left alone, so after a played coup the first-coup win rule does
// not apply again.
void Game::reset()
{
    // Replaces the text as typed with the bank's number.
    startBalanceText_ = std::to_string(bank_.Anfangssaldo());
    permanenz_.clear();
    panel_.clearMarks();
    table_.drop();
}

std::optional<std::string> Game::setStartBalance(std::string_view text)
{
    const std::optional<std::int32_t> value = IntegerConversion::parse(text);
    if (!value) {
        return IntegerConversion::notAnIntegerMessage(text);
    }
    startBalanceText_ = std::string(text);
    bank_.setAnfangssaldo(*value);
    return std::nullopt;
}

std::string Game::notARouletteNumberMessage(std::string_view text)
{
    return IntegerConversion::quoted(text, " ist keine gültige Roulettezahl (0 bis 36)");
}

}  // namespace tavolix
