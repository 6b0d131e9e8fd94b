#include "EveningStatistics.h"

#include <algorithm>
#include <cmath>

namespace tavolix {

bool EveningStatistics::matches(const GameSession::Coup& coup, std::size_t index) const
{
    const GameSession::Coup& seen = coups_[index];
    return seen.number == coup.number && seen.stake == coup.stake && seen.win == coup.win
           && seen.balance == coup.balance;
}

void EveningStatistics::follow(const GameSession& session)
{
    const std::vector<GameSession::Coup>& coups = session.coups();
    if (points_.empty() || firstStartBalance_ != session.firstStartBalance()) {
        // A new run: start again from its first start balance.
        firstStartBalance_ = session.firstStartBalance();
        points_.assign(1, {firstStartBalance_, firstStartBalance_});
        figures_.assign(1, SessionStatistics(firstStartBalance_));
        variance_.assign(1, 0.0);
        coups_.clear();
        numbers_.clear();
    }
    // Coups taken back, and a last coup that is not the one followed.
    std::size_t kept = std::min(coups_.size(), coups.size());
    while (kept > 0 && !matches(coups[kept - 1], kept - 1)) {
        --kept;
    }
    coups_.resize(kept);
    numbers_.resize(kept);
    points_.resize(kept + 1);
    figures_.resize(kept + 1);
    variance_.resize(kept + 1);

    for (std::size_t i = kept; i < coups.size(); ++i) {
        const GameSession::Coup& coup = coups[i];
        SessionStatistics next = figures_.back();
        EveningAccount::addCoup(next, {coup.number, coup.stake, coup.win});
        figures_.push_back(next);
        points_.push_back({coup.balance, coup.balance - next.net()});
        // A hit pays 36 for the piece on the number that came: the result
        // of the coup is 36 with the chance k/37, less the k pieces.
        const double share = static_cast<double>(coup.stake) / WheelNumbers;
        variance_.push_back(variance_.back() + 36.0 * 36.0 * share * (1.0 - share));
        coups_.push_back(coup);
        numbers_.push_back(coup.number);
    }
    startBalance_ = session.game().bank().Anfangssaldo();

    std::vector<Number> last;
    const std::size_t from = coups.size() - std::min(coups.size(), TwoThirdsFigure::Window);
    for (std::size_t i = from; i < coups.size(); ++i) {
        last.push_back(coups[i].number);
    }
    lastCoups_ = TwoThirdsFigure::of(last);
}

double EveningStatistics::resultDeviation(std::size_t coups) const
{
    return std::sqrt(variance_[coups]);
}

}  // namespace tavolix
