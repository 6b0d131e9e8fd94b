// SPDX-License-Identifier: GPL-3.0-or-later
#include "EveningAccount.h"

namespace tavolix {

EveningAccount::EveningAccount(Pieces firstStartBalance, const EveningLimits& limits)
    : statistics_(firstStartBalance)
    , reached_(limits)
{
}

EveningFigures EveningAccount::of(const GameSession& session, const EveningLimits& limits)
{
    EveningAccount account(session.firstStartBalance(), limits);
    // The order matters: the drawdown and the first limit reached both depend on the coups before.
    for (const GameSession::Coup& coup : session.coups()) {
        // The coup's own balance is not passed on; record() rebuilds it without start balance
        // changes: 100 at first, stake 5, win 36 gives 131.
        account.record({coup.number, coup.stake, coup.win});
    }
    // The final balance needs the start balance now in force: with 200 set later and net +31, it
    // is 231.
    return account.figures(session.game().bank().Anfangssaldo());
}

EveningFigures EveningAccount::figuresOf(
    const SessionStatistics& statistics, Pieces startBalanceInForce, const std::optional<LimitsReached::Reached>& limit)
{
    EveningFigures figures;
    figures.coups = statistics.coups();
    figures.bets = statistics.bets();
    figures.hits = statistics.hits();
    figures.piecesStaked = statistics.piecesStaked();
    figures.piecesWon = statistics.piecesWon();
    figures.net = statistics.net();
    figures.finalBalance = EveningFigures::finalBalanceOf(startBalanceInForce, figures.net);
    figures.maxDrawdown = statistics.maxDrawdown();
    // Without a limit, limitCoup stays 0 and means nothing.
    if (limit) {
        figures.limit = limit->reason;
        figures.limitCoup = limit->coup;
    }
    return figures;
}

}  // namespace tavolix
