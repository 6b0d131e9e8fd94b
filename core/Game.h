#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Bank.h"
#include "permanence/Permanence.h"
#include "permanence/PermanenceColumn.h"
#include "system/BetPanel.h"
#include "system/BetTable.h"
#include "system/RunSignals.h"
#include "system/StopRules.h"

namespace tavolix {

// What one accepted number did: the number, and the stake and win of the
// coup it settled.
struct CoupOutcome {
    Number number = 0;
    std::int32_t stake = 0;
    std::int32_t win = 0;
};

// The result of confirming an entry: the coup when the text was accepted,
// else the message for the error box (without its closing period).
struct EntryResult {
    std::optional<CoupOutcome> coup;
    std::string error;

    bool accepted() const { return coup.has_value(); }
};

// The whole game: the state every step shares, the state the displays hold,
// and the operations of the main window (a confirmed number, "Reset", the
// start balance). A front end draws what it shows from these accessors after
// each operation.
class Game {
public:
    // The state at program start, before the start-up initialisation: every
    // variable 0, no number bet, the displays as the window defines them.
    Game() = default;

    // The start-up initialisation, run once before the first entry.
    void startUp(std::int32_t startBalance = Bank::DefaultStartBalance);

    // Confirming the entry field: converts the text; a text that is not an
    // integer, or an integer outside 0 to 36, is rejected and changes
    // nothing. Otherwise the coup is played.
    EntryResult enter(std::string_view text);

    // The spin cycle for an accepted number; throws std::out_of_range for a
    // number outside 0 to 36.
    CoupOutcome playNumber(Number number);

    // "Reset": new series, standing bet dropped.
    void reset();

    // "OK" of the start-balance dialog. Returns the error message for a text
    // that is not an integer (nothing changes then), or nothing on success.
    std::optional<std::string> setStartBalance(std::string_view text);

    // Game state.
    const Permanence& Permanenz() const { return permanenz_; }
    const RunSignals& signals() const { return signals_; }
    const BetTable& betTable() const { return table_; }
    const Bank& bank() const { return bank_; }
    std::int64_t CoupZaehler() const { return CoupZaehler_; }

    // Display-held state.
    const PermanenceColumn& column() const { return column_; }
    const BetPanel& betPanel() const { return panel_; }
    // The counter display: empty ("--") until the first coup.
    std::optional<std::int64_t> counterDisplay() const { return counterDisplay_; }
    // The start balance display (Label30): the text as accepted.
    const std::string& startBalanceText() const { return startBalanceText_; }

    bool operator==(const Game&) const = default;

    static std::string notARouletteNumberMessage(std::string_view text);

private:
    [[noreturn, gnu::cold]] static void refuseNumber(Number number);

    // Step 16 "Zähler weiter".
    // Returns the new count, so that step 24 need not read it back.
    std::int64_t zaehlerWeiter()
    {
        ++CoupZaehler_;
        counterDisplay_ = CoupZaehler_;
        return CoupZaehler_;
    }
    // Step 18 "Zahl 1 ermitteln", for a number already converted.
    void zahl1Ermitteln(Number number) { permanenz_.setSlot(0, number); }
    // Step 35 "Abfrage der Spiele": the 2/3-law game is always in play.
    void abfrageDerSpiele() { signals_.vergleichDer7Zahlen(permanenz_); }

    Permanence permanenz_;
    PermanenceColumn column_;
    RunSignals signals_;
    BetPanel panel_;
    BetTable table_;
    Bank bank_;
    std::int64_t CoupZaehler_ = 0;
    std::optional<std::int64_t> counterDisplay_;
    std::string startBalanceText_ = "0";
};

// Defined here so that the simulators' coup loops inline it.
inline CoupOutcome Game::playNumber(Number number)
{
    if (!isWheelNumber(number)) {
        refuseNumber(number);
    }
    // The steps in their fixed order. Steps 17 (focus to the entry field) and
    // 23 (entry field emptied) belong to the window, which does them after an
    // accepted entry.
    bank_.gewinnZuruecksetzen();                                           // 15
    panel_.labelsAusblenden();                                             // 13
    const std::int64_t coupZaehler = zaehlerWeiter();                      // 16
    zahl1Ermitteln(number);                                                // 18
    const std::int32_t stake = table_.EinsatzCoup();
    bank_.gewinnermittlung(permanenz_.slot(0), table_, coupZaehler);       // 24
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

}  // namespace tavolix
