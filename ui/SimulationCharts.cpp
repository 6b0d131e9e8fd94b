// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimulationCharts.h"

#include <algorithm>

#include "Appearance.h"
#include "GermanText.h"
#include "PlotStyle.h"
#include "WholeTicker.h"

namespace tavolix {

namespace {

// In the order of pathLines_, of the colours in the constructor and of the paths in a result: the
// same index picks all four.
const char* const PathNames[] = {"Schlechtester Abend", "5 %", "Median", "95 %", "Bester Abend"};

// Only a gain gets a sign here; zero and losses go to counted() as they are.
QString signedPieces(long long value)
{
    return (value > 0 ? QStringLiteral("+") : QString()) +
           GermanText::counted(value, QStringLiteral("Stück"), QStringLiteral("Stücke"));
}

// Sets the axes to span the points with ticks at whole numbers; `fromZero`:
// the y axis begins at 0, as counts do.
void fit(QCustomPlot* plot, const QVector<QCPGraphData>& points, bool fromZero)
{
    // These bounds hold only when there are no points. The first point replaces all four, so a
    // curve between 500 and 900 is not stretched down to 0.
    double left = 0, right = 1, low = 0, high = 1;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QCPGraphData& point = points[i];
        left = i == 0 ? point.key : std::min(left, point.key);
        right = i == 0 ? point.key : std::max(right, point.key);
        low = i == 0 ? point.value : std::min(low, point.value);
        high = i == 0 ? point.value : std::max(high, point.value);
    }
    // A flat line still gets some room.
    const double margin = std::max(1.0, (high - low) * 0.05);
    // At least one unit wide, since a single point would otherwise give an axis without width.
    WholeTicker::fit(plot->xAxis, left, std::max(right, left + 1));
    WholeTicker::fit(plot->yAxis, fromZero ? 0.0 : low - margin, high + margin);
}

}  // namespace

SimulationCharts::SimulationCharts(QWidget* parent)
{
    histogram_ = PlotStyle::make(parent, PlotStyle::Legend::Below, QStringLiteral("Ergebnisse der Abende"));
    histogram_->setObjectName(QStringLiteral("HistogramChart"));
    histogram_->setMinimumSize(460, 280);
    // The histogram as the outline of its bars, filled down to the axis.
    bars_ = PlotStyle::addLine(histogram_, QStringLiteral("Abende je Ergebnis"), QPen(Appearance::Green, 1));
    bars_->setBrush(QColor(0, 128, 0, 90));
    // The order matters: show() fills these lines by index with zero, the mean, the 5 % and the 95
    // % value.
    marks_ = {PlotStyle::addLine(histogram_, QStringLiteral("Null"), QPen(Appearance::Black, 1)),
              PlotStyle::addLine(histogram_, QStringLiteral("Mittelwert"), QPen(Qt::blue, 2)),
              PlotStyle::addLine(histogram_, QStringLiteral("5 % / 95 %"), QPen(Appearance::Red, 1, Qt::DashLine)),
              PlotStyle::addLine(histogram_, QString(), QPen(Appearance::Red, 1, Qt::DashLine))};
    marks_[3]->removeFromLegend();  // one entry for both marks
    histogram_->xAxis->setLabel(QStringLiteral("Ergebnis des Abends (Stücke)"));
    histogram_->yAxis->setLabel(QStringLiteral("Abende"));

    // Five names with their results do not fit in one line below the chart;
    // one below the other beside it, each stays whole.
    paths_ = PlotStyle::make(parent, PlotStyle::Legend::Beside, QStringLiteral("Saldo von fünf Abenden"));
    paths_->setObjectName(QStringLiteral("PathsChart"));
    paths_->setMinimumSize(460, 280);
    const QColor colours[] = {Appearance::Red, QColor(230, 120, 0), Qt::blue, QColor(0, 160, 160), Appearance::Green};
    for (std::size_t k = 0; k < pathLines_.size(); ++k) {
        pathLines_[k] = PlotStyle::addLine(paths_, QString::fromUtf8(PathNames[k]), QPen(colours[k], 1.5));
    }
    paths_->xAxis->setLabel(QStringLiteral("Coup"));
    paths_->yAxis->setLabel(QStringLiteral("Saldo (Stücke)"));
}

// The names are set back because show() adds each evening's result to them. The axes keep their
// last range.
void SimulationCharts::clear()
{
    bars_->data()->clear();
    for (QCPGraph* mark : marks_) {
        mark->data()->clear();
    }
    for (std::size_t k = 0; k < pathLines_.size(); ++k) {
        pathLines_[k]->setName(QString::fromUtf8(PathNames[k]));
        pathLines_[k]->data()->clear();
    }
    histogram_->replot();
    paths_->replot();
}

// Fills both charts from one result and redraws them only at the end, once data, names and axes
// fit together.
void SimulationCharts::show(const SimulationRun::Result& result)
{
    const NetDistribution& d = result.distribution;
    const SimulationRun::Histogram& h = result.histogram;
    QVector<QCPGraphData> outline;
    // Four points a bar: up the left edge, across the top and down the right edge.
    outline.reserve(static_cast<qsizetype>(4 * h.counts.size()));
    // Starts at 1 so that the marks have a height even when no bar has one.
    double highest = 1;
    for (std::size_t i = 0; i < h.counts.size(); ++i) {
        // Shifted by half a piece so that whole results lie inside a bar, not on its edge: with
        // low -10 and width 5 the first bar runs from -10.5 to -5.5 and covers -10 to -6.
        const double left = static_cast<double>(h.low + static_cast<Pieces>(i) * h.width) - 0.5;
        const double right = left + static_cast<double>(h.width);
        const auto count = static_cast<double>(h.counts[i]);
        outline << QCPGraphData(left, 0) << QCPGraphData(left, count) << QCPGraphData(right, count)
                << QCPGraphData(right, 0);
        highest = std::max(highest, count);
    }
    const double marks[] = {0.0, d.mean(), static_cast<double>(d.percentile(5)),
                            static_cast<double>(d.percentile(95))};
    // The axes must span the marks as well as the bars: when every evening lost, the zero line
    // lies to the right of them all.
    QVector<QCPGraphData> all = outline;
    for (std::size_t k = 0; k < marks_.size(); ++k) {
        const QVector<QCPGraphData> line{QCPGraphData(marks[k], 0), QCPGraphData(marks[k], highest)};
        // `true` says that the points are already in the order of their keys, which equal keys
        // satisfy.
        marks_[k]->data()->set(line, true);
        all << line;
    }
    // Points at a bar's edge share a key, and their order draws the edge. Passing `true` keeps it;
    // sorting could swap them.
    bars_->data()->set(outline, true);
    fit(histogram_, all, true);

    // The same list now collects the points of all the paths, so that one pair of axes fits every
    // line.
    all.clear();
    for (std::size_t k = 0; k < result.paths.size() && k < pathLines_.size(); ++k) {
        const SimulationRun::Path& path = result.paths[k];
        // A few thousand points however long the evening (BalancePath).
        QVector<QCPGraphData> points;
        points.reserve(static_cast<qsizetype>(path.points.size()));
        for (const BalancePath::Point& point : path.points) {
            points.append(QCPGraphData(static_cast<double>(point.coup), static_cast<double>(point.balance)));
        }
        pathLines_[k]->setName(QStringLiteral("%1 (%2)").arg(QString::fromUtf8(PathNames[k]), signedPieces(path.net)));
        pathLines_[k]->data()->set(points, true);
        all << points;
    }
    // Balances can fall below zero, so the y axis follows the data instead of starting at 0.
    fit(paths_, all, false);
    histogram_->replot();
    paths_->replot();
}

// When the histogram cannot be written, the second file is not attempted.
bool SimulationCharts::save(const QString& histogramFile, const QString& pathsFile) const
{
    return histogram_->savePng(histogramFile) && paths_->savePng(pathsFile);
}

}  // namespace tavolix
