#pragma once

#include <cstdint>

#include "system/BetTable.h"

namespace tavolix {

// Bank accounting: the win of the coup being settled, the start balance, the
// net amount staked and the balance.
class Bank {
public:
    static constexpr std::int32_t Payout = 36;  // pieces back for a hit on one number
    static constexpr std::int32_t DefaultStartBalance = 1000;

    std::int32_t Gewinn() const { return Gewinn_; }
    std::int32_t Anfangssaldo() const { return Anfangssaldo_; }
    Pieces SaldoNeu() const { return SaldoNeu_; }
    Pieces Gesamteinsatz() const { return Gesamteinsatz_; }

    // Step 15 "Gewinn zurücksetzen".
    void gewinnZuruecksetzen() { Gewinn_ = 0; }

    // Step 24 "Gewinnermittlung": 36 when the entered number is in the bet
    // table; never on the first coup after the counter was set to 0.
    void gewinnermittlung(Number entered, const BetTable& table, std::int64_t coupZaehler)
    {
        if (table.holds(entered)) {
            Gewinn_ = Payout;
        }
        if (coupZaehler < 2) {
            Gewinn_ = 0;
        }
    }

    // Step 19 "Gesamteinsatz errechnen".
    void gesamteinsatzErrechnen(std::int32_t einsatzCoup) { Gesamteinsatz_ += einsatzCoup - Gewinn_; }

    // Step 20 "Endsaldo errechnen".
    void endsaldoErrechnen() { SaldoNeu_ = Anfangssaldo_ - Gesamteinsatz_; }

    // Start-up and an accepted start balance: Anfangssaldo := value,
    // SaldoNeu := Anfangssaldo.
    void setAnfangssaldo(std::int32_t value)
    {
        Anfangssaldo_ = value;
        SaldoNeu_ = value;
    }

    bool operator==(const Bank&) const = default;

private:
    std::int32_t Gewinn_ = 0;
    std::int32_t Anfangssaldo_ = 0;
    Pieces SaldoNeu_ = 0;
    Pieces Gesamteinsatz_ = 0;
};

}  // namespace tavolix
