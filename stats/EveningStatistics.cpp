#include "EveningStatistics.h"

namespace tavolix {

EveningStatistics EveningStatistics::of(const GameSession& session)
{
    EveningStatistics evening;
    evening.figures = SessionStatistics(session.firstStartBalance());
    evening.startBalance = session.game().bank().Anfangssaldo();
    const std::vector<GameSession::Coup>& coups = session.coups();
    evening.balances.reserve(coups.size() + 1);
    evening.balances.push_back(session.firstStartBalance());
    std::vector<Number> numbers;
    numbers.reserve(coups.size());
    for (const GameSession::Coup& coup : coups) {
        evening.figures.record({coup.number, coup.stake, coup.win}, coup.balance);
        evening.balances.push_back(coup.balance);
        numbers.push_back(coup.number);
    }
    evening.lastCoups = TwoThirdsFigure::of(numbers);
    return evening;
}

}  // namespace tavolix
