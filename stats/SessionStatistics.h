#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/RulesCore.h"

namespace tavolix {

// Figures of a series of coups, accumulated coup by coup: what was bet, hit,
// staked and won, and how deep the balance fell below its best. Figures of
// several independent sessions add up with merge().
class SessionStatistics {
public:
    static constexpr double TheoreticalEdge = 1.0 / 37.0;
    static constexpr int MaxBetSize = 7;

    struct BetSize {
        std::uint64_t bets = 0;
        std::uint64_t hits = 0;
    };

    explicit SessionStatistics(Pieces startBalance = 0)
        : startBalance_(startBalance), balance_(startBalance), peak_(startBalance), lowest_(startBalance)
    {
    }

    // One settled coup and the balance after it: the start balance plus the
    // net result, so that drawdown and lowest point measure money won and
    // lost (a view whose player changed the start balance passes the first
    // one plus the net result). Runs once for every
    // simulated coup, so it keeps only what cannot be derived: the counts of
    // bets and hits by the number of pieces staked (a hit wins
    // Bank::Payout), the streak, the balance.
    void record(const CoupOutcome& coup, Pieces balance)
    {
        recordWithoutLowest(coup, balance);
        lowest_ = std::min(lowest_, balance);
    }
    // The same without the lowest balance (lowestBalance() then stays where
    // it was), for a session whose lowest balance nobody asks: the
    // simulator's loop has one value less to keep (RandomRun.cpp).
    void recordWithoutLowest(const CoupOutcome& coup, Pieces balance)
    {
        const std::uint64_t bet = coup.stake > 0 ? 1 : 0;
        const std::uint64_t hit = coup.win > 0 ? 1 : 0;
        BetSize& size = bySize_[static_cast<std::size_t>(coup.stake) & MaxBetSize];
        size.bets += 1;
        size.hits += hit;
        // A hit ends the losing streak; a bet without one lengthens it
        // (hit - 1 is all ones without a hit).
        currentLosingStreak_ = (currentLosingStreak_ + bet) & (hit - 1);
        longestLosingStreak_ = std::max(longestLosingStreak_, currentLosingStreak_);
        balance_ = balance;
        peak_ = std::max(peak_, balance);
        maxDrawdown_ = std::max(maxDrawdown_, peak_ - balance);
    }

    // Adds the figures of another, independent session: counts and amounts
    // add up, the drawdown and the losing streak are the larger of the two.
    void merge(const SessionStatistics& other)
    {
        for (std::size_t k = 0; k < bySize_.size(); ++k) {
            bySize_[k].bets += other.bySize_[k].bets;
            bySize_[k].hits += other.bySize_[k].hits;
        }
        longestLosingStreak_ = std::max(longestLosingStreak_, other.longestLosingStreak_);
        maxDrawdown_ = std::max(maxDrawdown_, other.maxDrawdown_);
        lowest_ = std::min(lowest_, other.lowest_);
    }

    std::uint64_t coups() const
    {
        std::uint64_t n = 0;
        for (const BetSize& size : bySize_) {
            n += size.bets;
        }
        return n;
    }
    std::uint64_t bets() const { return coups() - bySize_[0].bets; }
    std::uint64_t hits() const
    {
        std::uint64_t n = 0;
        for (const BetSize& size : bySize_) {
            n += size.hits;
        }
        return n;
    }
    Pieces piecesStaked() const
    {
        Pieces n = 0;
        for (std::size_t k = 1; k < bySize_.size(); ++k) {
            n += static_cast<Pieces>(k * bySize_[k].bets);
        }
        return n;
    }
    // Every hit pays the same.
    Pieces piecesWon() const { return Bank::Payout * static_cast<Pieces>(hits()); }
    Pieces net() const { return piecesWon() - piecesStaked(); }
    Pieces startBalance() const { return startBalance_; }
    Pieces balance() const { return balance_; }
    Pieces maxDrawdown() const { return maxDrawdown_; }
    // The lowest balance after any coup (the start balance before the first).
    Pieces lowestBalance() const { return lowest_; }
    std::uint64_t longestLosingStreak() const { return longestLosingStreak_; }
    // Bets and hits with k numbers bet, k = 1 to 7.
    const BetSize& bySize(int k) const { return bySize_[static_cast<std::size_t>(k)]; }

    // Pieces lost per piece staked; 0 when nothing was staked.
    double edge() const
    {
        const Pieces staked = piecesStaked();
        return staked == 0 ? 0.0 : static_cast<double>(-net()) / static_cast<double>(staked);
    }

private:
    Pieces startBalance_ = 0;
    Pieces balance_ = 0;
    Pieces peak_ = 0;
    Pieces maxDrawdown_ = 0;
    Pieces lowest_ = 0;
    std::uint64_t currentLosingStreak_ = 0;
    std::uint64_t longestLosingStreak_ = 0;
    std::array<BetSize, MaxBetSize + 1> bySize_{};  // by stake; index 0: coups without a bet
};

}  // namespace tavolix
