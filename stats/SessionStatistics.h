#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/Game.h"

namespace tavolix {

// Figures of a series of coups, accumulated coup by coup: what was bet, hit,
// staked and won, and how deep the balance fell below its best.
class SessionStatistics {
public:
    static constexpr double TheoreticalEdge = 1.0 / 37.0;

    struct BetSize {
        std::uint64_t bets = 0;
        std::uint64_t hits = 0;
    };

    explicit SessionStatistics(Pieces startBalance = 0)
        : startBalance_(startBalance), balance_(startBalance), peak_(startBalance), lowest_(startBalance)
    {
    }

    // One settled coup and the balance after it.
    void record(const CoupOutcome& coup, Pieces balance)
    {
        ++coups_;
        if (coup.stake > 0) {
            ++bets_;
            piecesStaked_ += coup.stake;
            const bool hit = coup.win > 0;
            if (static_cast<std::size_t>(coup.stake) < bySize_.size()) {
                ++bySize_[coup.stake].bets;
                bySize_[coup.stake].hits += hit ? 1 : 0;
            }
            if (hit) {
                ++hits_;
                currentLosingStreak_ = 0;
            } else {
                longestLosingStreak_ = std::max(longestLosingStreak_, ++currentLosingStreak_);
            }
        }
        piecesWon_ += coup.win;
        balance_ = balance;
        peak_ = std::max(peak_, balance);
        maxDrawdown_ = std::max(maxDrawdown_, peak_ - balance);
        lowest_ = std::min(lowest_, balance);
    }

    std::uint64_t coups() const { return coups_; }
    std::uint64_t bets() const { return bets_; }
    std::uint64_t hits() const { return hits_; }
    Pieces piecesStaked() const { return piecesStaked_; }
    Pieces piecesWon() const { return piecesWon_; }
    Pieces net() const { return piecesWon_ - piecesStaked_; }
    Pieces startBalance() const { return startBalance_; }
    Pieces balance() const { return balance_; }
    Pieces maxDrawdown() const { return maxDrawdown_; }
    Pieces lowestBalance() const { return lowest_; }
    std::uint64_t longestLosingStreak() const { return longestLosingStreak_; }
    // Bets and hits for a stake of k pieces (k numbers), k = 0 to 7.
    const BetSize& bySize(int k) const { return bySize_[static_cast<std::size_t>(k)]; }

    // Pieces lost per piece staked; 0 when nothing was staked.
    double edge() const
    {
        return piecesStaked_ == 0 ? 0.0 : static_cast<double>(-net()) / static_cast<double>(piecesStaked_);
    }

private:
    std::uint64_t coups_ = 0;
    std::uint64_t bets_ = 0;
    std::uint64_t hits_ = 0;
    Pieces piecesStaked_ = 0;
    Pieces piecesWon_ = 0;
    Pieces startBalance_ = 0;
    Pieces balance_ = 0;
    Pieces peak_ = 0;
    Pieces maxDrawdown_ = 0;
    Pieces lowest_ = 0;
    std::uint64_t currentLosingStreak_ = 0;
    std::uint64_t longestLosingStreak_ = 0;
    std::array<BetSize, 8> bySize_{};
};

}  // namespace tavolix
