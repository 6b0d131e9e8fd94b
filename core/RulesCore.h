// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "Bank.h"
#include "permanence/NewestSlots.h"
#include "system/BetSelection.h"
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

// The rules of the 2/3-law game and nothing else: the nine newest slots of
// the Permanenz, the signals, the standing bet, the bank and the coup
// counter. The simulator, the backtest and every replay play this; the
// window's Game wraps it and keeps beside it what the window shows.
//
// Every member is a handful of words at fixed places, so that a coup loop
// over a local RulesCore keeps the whole game in registers.
class RulesCore {
public:
    // The state at program start, before the start-up initialisation.
    RulesCore() = default;

    // The start-up initialisation, run once before the first entry.
    void startUp(std::int32_t startBalance = Bank::DefaultStartBalance)
    {
        slots_.clear();
        CoupZaehler_ = 0;
        table_.clearStake();
        bank_.setAnfangssaldo(startBalance);
    }

    // The spin cycle for an accepted number; throws std::out_of_range for a
    // number outside 0 to 36 and changes nothing then.
    CoupOutcome playNumber(Number number);

    // "Reset": new series, standing bet dropped.
    void reset()
    {
        slots_.clear();
        table_.drop();
    }

    // An accepted start balance.
    void setStartBalance(std::int32_t value) { bank_.setAnfangssaldo(value); }

    const NewestSlots& slots() const { return slots_; }
    const RunSignals& signals() const { return signals_; }
    const BetTable& betTable() const { return table_; }
    const Bank& bank() const { return bank_; }
    std::int64_t CoupZaehler() const { return CoupZaehler_; }

    bool operator==(const RulesCore&) const = default;

private:
    [[noreturn, gnu::cold]] static void refuseNumber(Number number);

    NewestSlots slots_;
    RunSignals signals_;
    BetTable table_;
    Bank bank_;
    std::int64_t CoupZaehler_ = 0;
};

// Defined here so that the coup loops inline it.
inline CoupOutcome RulesCore::playNumber(Number number)
{
    if (!isWheelNumber(number)) {
        refuseNumber(number);
    }
    // The steps in their fixed order; the window's steps (13, 11 and the
    // displays) are Game's.
    bank_.gewinnZuruecksetzen();                                      // 15
    const std::int64_t coupZaehler = ++CoupZaehler_;                  // 16
    slots_.setSlot(0, number);                                        // 18
    const std::int32_t stake = table_.EinsatzCoup();
    bank_.gewinnermittlung(number, table_, coupZaehler);              // 24
    bank_.gesamteinsatzErrechnen(stake);                              // 19
    bank_.endsaldoErrechnen();                                        // 20
    StopRules::beiGewinnZurueckAuf5(bank_.Gewinn(), slots_);          // 37
    slots_.permanenzverschiebung();                                   // 8
    signals_.vergleichDer7Zahlen(slots_);                             // 35, 9
    // Step 13 took every mark off, so the marks are this coup's alone.
    const int cells = signals_.highest();
    const std::uint64_t marks = BetSelection::numbers(cells, slots_); // 6
    table_.einsatzberechnung(cells, marks);                           // 7
    table_.gewinnvorermittlung(marks);                                // 14
    StopRules::stopBei8Zahlen(table_.stakeDisplay(), slots_);         // 36
    return {number, stake, bank_.Gewinn()};
}

}  // namespace tavolix
