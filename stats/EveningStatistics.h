#pragma once

#include <cstddef>
#include <vector>

#include "EveningAccount.h"
#include "SessionStatistics.h"
#include "TwoThirdsFigure.h"
#include "core/GameSession.h"

namespace tavolix {

// The figures of the evening so far, kept in step with the game's own record
// of its coups: what a statistics view draws. follow() costs only the coups
// added or taken back since its last call, so a view can follow every coup of
// a long evening without the cost of a coup growing with it.
//
// Drawdown, lowest point and house edge are measured on the evening's net
// result (pieces won - pieces staked), which a new start balance does not
// move; the balance after each coup is kept beside it for the chart, with the
// start balance in force at that coup.
class EveningStatistics {
public:
    // The start (index 0), then every coup.
    struct Point {
        Pieces balance = 0;
        Pieces startBalance = 0;  // the start balance in force: balance - net result

        bool operator==(const Point&) const = default;
    };

    // Brings the figures up to date with the session: coups taken back are
    // dropped, new coups added. Expects to see every change of the session's
    // coups (a call after each action), or a fresh object.
    void follow(const GameSession& session);

    // The figures after the last coup.
    const SessionStatistics& figures() const { return figures_.back(); }
    // The evening's figures as the evenings list shows them (no limits).
    EveningFigures evening() const { return EveningAccount::figuresOf(figures_.back(), startBalance_, std::nullopt); }
    const std::vector<Point>& points() const { return points_; }
    // Point `i` as a chart of the evening draws it: the start balance now in
    // force plus the evening's result then. A new start balance moves the
    // whole line, so that it shows no jump, only what was won and lost; the
    // start balance now in force plus or minus a limit is where the line
    // meets that limit, at every coup. Point 0 is the start balance, also
    // one set before the first number. Expects i < points().size().
    Pieces chartBalance(std::size_t i) const
    {
        return startBalance_ + (points_[i].balance - points_[i].startBalance);
    }
    // The coups followed so far.
    std::size_t coups() const { return coups_.size(); }
    // Their numbers, oldest first: every number typed, whether the system
    // bet on it or not.
    const std::vector<Number>& numbers() const { return numbers_; }
    // The evening's result (pieces won - pieces staked) after its first
    // `coups` coups, for 1 <= coups <= coups(): what the limits are checked
    // against, coup by coup.
    Pieces result(std::size_t coups) const { return figures_[coups].net(); }
    // What a fair wheel gives the evening's result after its first `coups`
    // coups (0 <= coups <= coups()), for the chart's expected line and the
    // band around it: the mean, -(pieces staked) / 37, and the standard
    // deviation, the root of the sum over those coups of
    // 36^2 (k/37)(1 - k/37) for k numbers bet at one piece each.
    double expectedResult(std::size_t coups) const
    {
        return -static_cast<double>(figures_[coups].piecesStaked()) / WheelNumbers;
    }
    double resultDeviation(std::size_t coups) const;
    // How many different numbers came in the last 37 coups, and which did not.
    const TwoThirdsFigure& lastCoups() const { return lastCoups_; }
    // The start balance now in force (it may have changed after the last coup).
    Pieces startBalance() const { return startBalance_; }

private:
    bool matches(const GameSession::Coup& coup, std::size_t index) const;

    Pieces firstStartBalance_ = 0;
    Pieces startBalance_ = 0;
    std::vector<Point> points_;
    std::vector<SessionStatistics> figures_;  // after the start, then after every coup
    std::vector<GameSession::Coup> coups_;    // the coups followed so far
    std::vector<Number> numbers_;             // their numbers
    std::vector<double> variance_;            // of the result: at the start, then after every coup
    TwoThirdsFigure lastCoups_;
};

}  // namespace tavolix
