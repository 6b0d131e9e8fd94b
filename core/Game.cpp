#include "Game.h"

#include <stdexcept>

#include "IntegerConversion.h"
#include "system/StopRules.h"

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

CoupOutcome Game::playNumber(Number number)
{
    if (!isWheelNumber(number)) {
        throw std::out_of_range("not a roulette number: " + std::to_string(number));
    }
    // The steps in their fixed order. Steps 17 (focus to the entry field) and
    // 23 (entry field emptied) belong to the window, which does them after an
    // accepted entry.
    bank_.gewinnZuruecksetzen();                                           // 15
    panel_.labelsAusblenden();                                             // 13
    zaehlerWeiter();                                                       // 16
    zahl1Ermitteln(number);                                                // 18
    const std::int32_t stake = table_.EinsatzCoup();
    bank_.gewinnermittlung(permanenz_.slot(0), table_, CoupZaehler_);      // 24
    bank_.gesamteinsatzErrechnen(stake);                                   // 19
    bank_.endsaldoErrechnen();                                             // 20
    StopRules::beiGewinnZurueckAuf5(bank_.Gewinn(), permanenz_);           // 37
    permanenz_.permanenzverschiebung();                                    // 8
    column_.permanenzanzeige(permanenz_);                                  // 11
    abfrageDerSpiele();                                                    // 35, 9
    panel_.siebenerInSatzanzeige(signals_, permanenz_);                    // 6
    table_.einsatzberechnung(panel_);                                      // 7
    table_.gewinnvorermittlung(panel_);                                    // 14
    StopRules::stopBei8Zahlen(table_.stakeDisplay(), permanenz_);          // 36
    return {number, stake, bank_.Gewinn()};
}

void Game::reset()
{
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
