#pragma once

#include <utility>

#include <QWidget>

#include "CustomPlot.h"
#include "stats/EveningLimits.h"
#include "stats/EveningStatistics.h"

class QLabel;

namespace tavolix {

// "Verlauf", the first page of the statistics window: the evening's result
// after every coup as a balance chart drawn at the start balance now in
// force (EveningStatistics::chartBalance(), so that a new start balance is
// no jump), with that start balance, the limits and what a fair wheel
// expects as lines, and the figures of the evening. It draws the table's figures of
// the evening; refresh() follows every coup, undo and "Reset", and changes
// the chart only by the coups added or taken back, so a coup costs the same
// at the end of a long evening as at its start (a new start balance draws
// it anew).
class HistoryTab : public QWidget {
    Q_OBJECT

public:
    explicit HistoryTab(QWidget* parent = nullptr);

    void refresh(const EveningStatistics& evening);
    // The limits of the evening: lines on the chart, and how far the evening
    // is from each. Takes effect with the next refresh().
    void setLimits(const EveningLimits& limits) { limits_ = limits; }

    // The window stops refreshing while it is hidden: the chart starts
    // afresh with the next refresh().
    void forget();

private:
    // A figure of the evening: its caption and value, both with `tooltip`.
    QLabel* addFigure(const QString& name, const QString& caption, const QString& tooltip);
    void followChart(const EveningStatistics& evening);
    // The line a fair wheel expects and the band of one and two standard
    // deviations around it; the lowest and highest value of the band.
    std::pair<double, double> drawExpectation(const EveningStatistics& evening, std::size_t count);
    void showFigures(const EveningStatistics& evening);
    void showLimits(const EveningStatistics& evening);

    // A chart is a few hundred pixels wide: past MaxBuckets coups the balance
    // line shows buckets of `stride_` coups, each by its lowest and highest
    // balance, so that its points (and the cost of drawing them) stay
    // bounded however long the evening.
    static constexpr std::size_t MaxBuckets = 512;
    std::size_t stride_ = 1;
    std::vector<qsizetype> bucketEnds_;  // points of the balance line up to each bucket

    // What the chart shows, point by point: the balance drawn, and the
    // lowest and highest value up to each.
    std::vector<Pieces> drawn_;
    std::vector<std::pair<Pieces, Pieces>> ranges_;

    QCustomPlot* plot_;
    QCPGraph* balance_;
    QCPGraph* reference_;
    QCPGraph* lossLine_;
    QCPGraph* targetLine_;
    QCPGraph* expected_;
    // The band: its edges, each pair filled between them.
    QCPGraph* upper1_;
    QCPGraph* lower1_;
    QCPGraph* upper2_;
    QCPGraph* lower2_;
    QWidget* figures_;

    QLabel* coups_;
    QLabel* bets_;
    QLabel* hits_;
    QLabel* hitRate_[3];  // 5, 6 and 7 numbers
    QLabel* staked_;
    QLabel* won_;
    QLabel* net_;
    QLabel* edge_;
    QLabel* drawdown_;
    QLabel* different_;
    QLabel* missing_;
    QLabel* toLossLimit_;
    QLabel* toWinTarget_;
    QLabel* toCoupLimit_;

    EveningLimits limits_;
};

}  // namespace tavolix
