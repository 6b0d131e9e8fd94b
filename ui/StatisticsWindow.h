#pragma once

#include <QWidget>

class QChart;
class QChartView;
class QLabel;
class QLineSeries;
class QValueAxis;

namespace tavolix {

class GameSession;

// The statistics of the evening, in a window of its own beside the main
// window: the balance after every coup as a chart, with the start balance as
// a reference line, and the figures of the evening. It draws what the
// engine's statistics give; refresh() follows every coup, undo and "Reset".
class StatisticsWindow : public QWidget {
    Q_OBJECT

public:
    explicit StatisticsWindow(QWidget* parent = nullptr);

    void refresh(const GameSession& session);

private:
    QLabel* addFigure(const QString& name, const QString& caption);

    QChart* chart_;
    QChartView* chartView_;
    QLineSeries* balance_;
    QLineSeries* reference_;
    QValueAxis* coupAxis_;
    QValueAxis* pieceAxis_;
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
};

}  // namespace tavolix
