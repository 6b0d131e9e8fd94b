#pragma once

#include <QWidget>

#include "CustomPlot.h"
#include "stats/EveningLimits.h"
#include "stats/EveningStatistics.h"

class QLabel;

namespace tavolix {

// The statistics of the evening, in a window of its own beside the main
// window: the balance after every coup as a chart, with the start balance in
// force at each coup as a reference line, and the figures of the evening. It
// draws the table's figures of the evening; refresh() follows every coup,
// undo and "Reset", and changes the chart only by the coups added or taken
// back, so a coup costs the same at the end of a long evening as at its start.
class StatisticsWindow : public QWidget {
    Q_OBJECT

public:
    explicit StatisticsWindow(QWidget* parent = nullptr);

    void refresh(const EveningStatistics& evening);
    // The limits of the evening: lines on the chart, and how far the evening
    // is from each. Takes effect with the next refresh().
    void setLimits(const EveningLimits& limits) { limits_ = limits; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QLabel* addFigure(const QString& name, const QString& caption);
    void followChart(const EveningStatistics& evening);
    void showFigures(const EveningStatistics& evening);
    void showLimits(const EveningStatistics& evening);

    // Refreshes stop while the window is hidden, so the chart starts afresh
    // when it is shown again.
    // A chart is a few hundred pixels wide: past MaxBuckets coups the balance
    // line shows buckets of `stride_` coups, each by its lowest and highest
    // balance, so that its points (and the cost of drawing them) stay
    // bounded however long the evening.
    static constexpr std::size_t MaxBuckets = 512;
    std::size_t stride_ = 1;
    std::vector<qsizetype> bucketEnds_;  // points of the balance line up to each bucket

    // What the chart shows, point by point: the points, the reference
    // line's points up to each (a change of the start balance adds a step
    // of two), and the lowest and highest value up to each.
    std::vector<EveningStatistics::Point> drawn_;
    std::vector<qsizetype> referenceEnds_;
    std::vector<std::pair<Pieces, Pieces>> ranges_;
    // The reference line's points (few: two for each change of the start
    // balance), handed to the chart whole.
    QVector<QCPGraphData> referencePoints_;

    QCustomPlot* plot_;
    QCPGraph* balance_;
    QCPGraph* reference_;
    QCPGraph* lossLine_;
    QCPGraph* targetLine_;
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
