#pragma once

#include <cstdint>

#include "permanence/Number.h"

namespace tavolix {

// The bet of the coming coup as the settlement sees it: the Satztabelle
// (entry n is n when n is bet, else KeineZahl), the stake EinsatzCoup, and
// the stake display (Label32) with the count that step 7 last wrote.
class BetTable {
public:
    // Entry n of the Satztabelle (n = 0 to 36).
    Number entry(Number n) const { return ((Satztabelle_ >> n) & 1U) != 0 ? n : KeineZahl; }

    // True when x is a number of the table: the test of step 24.
    bool holds(Number x) const { return isWheelNumber(x) && ((Satztabelle_ >> x) & 1U) != 0; }

    // Bit n set for each number n bet.
    std::uint64_t numbers() const { return Satztabelle_; }

    std::int32_t EinsatzCoup() const { return EinsatzCoup_; }
    std::int32_t stakeDisplay() const { return stakeDisplay_; }

    // Step 7 "Einsatzberechnung": stake := number of marks, table filled from
    // the marks (bit n for a marked n), stake display := stake.
    void einsatzberechnung(std::int32_t markCount, std::uint64_t marks)
    {
        EinsatzCoup_ = markCount;
        Satztabelle_ = marks;
        stakeDisplay_ = EinsatzCoup_;
    }

    // Step 14 "Gewinnvorermittlung": the table filled from the marks again.
    void gewinnvorermittlung(std::uint64_t marks) { Satztabelle_ = marks; }

    // Start-up: no stake; the table and the stake display stay.
    void clearStake() { EinsatzCoup_ = 0; }

    // "Reset" drops the standing bet: nothing bet, stake 0, display "0".
    void drop()
    {
        Satztabelle_ = 0;
        EinsatzCoup_ = 0;
        stakeDisplay_ = 0;
    }

    bool operator==(const BetTable&) const = default;

private:
    std::uint64_t Satztabelle_ = 0;  // no number bet at program start
    std::int32_t EinsatzCoup_ = 0;
    std::int32_t stakeDisplay_ = 0;
};

}  // namespace tavolix
