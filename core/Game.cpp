/*
 * Runs each coup through the rules first, then repeats its steps on the state the window shows.
 * Typed text is converted and range-checked before it gets that far. The history here and the
 * rules' own slots hold the same newest numbers separately, so a change to one needs the same
 * change to the other.
 */
#include "Game.h"

#include <cassert>

#include "IntegerConversion.h"

namespace tavolix {

void Game::startUp(std::int32_t startBalance)
{
    rules_.startUp(startBalance);
    permanenz_.clear();
    panel_.clearMarks();
    startBalanceText_ = std::to_string(startBalance);
}

EntryResult Game::enter(std::string_view text)
{
    const std::optional<std::int32_t> value = IntegerConversion::parse(text);
    if (!value) {
        return {std::nullopt, IntegerConversion::notAnIntegerMessage(text)};
    }
    // "37" converts but stops here, so no typed text reaches the exception in playNumber.
    if (!isWheelNumber(*value)) {
        return {std::nullopt, notARouletteNumberMessage(text)};
    }
    return {playNumber(*value), {}};
}

CoupOutcome Game::playNumber(Number number)
{
    // Every rule, and a number outside 0 to 36 refused before anything
    // changed.
    const CoupOutcome coup = rules_.playNumber(number);
    // What the window shows of the same steps, in the same order, with the
    // rules' decisions.
    panel_.labelsAusblenden();                                                // 13
    counterDisplay_ = rules_.CoupZaehler();                                   // 16
    permanenz_.setSlot(0, number);                                            // 18
    winDisplay_ = coup.win;                                                   // 24
    balanceDisplay_ = rules_.bank().SaldoNeu();                               // 20
    // Comes before the shift, as in the rules; another order could part the history from their
    // slots.
    StopRules::beiGewinnZurueckAuf5(coup.win, permanenz_);                    // 37
    permanenz_.permanenzverschiebung();                                       // 8
    column_.permanenzanzeige(permanenz_);                                     // 11
    panel_.siebenerInSatzanzeige(rules_.signals(), permanenz_);               // 6
    StopRules::stopBei8Zahlen(rules_.betTable().stakeDisplay(), permanenz_);  // 36
    assert(NewestSlots::of(permanenz_) == rules_.slots());
    assert(panel_.marks() == rules_.betTable().numbers());
    return coup;
}

// The bank, the coup counter and the counter, win and balance displays carry on.
void Game::reset()
{
    // Replaces the text as typed by its value: "$10" becomes "16".
    startBalanceText_ = std::to_string(rules_.bank().Anfangssaldo());
    rules_.reset();
    permanenz_.clear();
    panel_.clearMarks();
}

std::optional<std::string> Game::setStartBalance(std::string_view text)
{
    const std::optional<std::int32_t> value = IntegerConversion::parse(text);
    if (!value) {
        return IntegerConversion::notAnIntegerMessage(text);
    }
    startBalanceText_ = std::string(text);
    // The net stake stays: with 100 staked so far and a new start of 500, the bank holds 500 now
    // and 395 after a lost coup of 5.
    rules_.setStartBalance(*value);
    return std::nullopt;
}

std::string Game::notARouletteNumberMessage(std::string_view text)
{
    return IntegerConversion::quoted(text, " ist keine gültige Roulettezahl (0 bis 36)");
}

}  // namespace tavolix
