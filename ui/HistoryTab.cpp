/*
 * Draws an evening's balance as a chart above a form of its figures and keeps both in step with
 * EveningStatistics. The constructor builds the graphs and labels once; afterwards their data and
 * texts are replaced. refresh() first lets followChart() compare the evening with drawn_ and redo
 * the balance line from the first bucket that changed, then fills in the figures, and last lets
 * showLimits() widen the axis just fitted. drawn_, ranges_, bucketEnds_ and stride_ together
 * describe what the balance line holds now, so a change to one must keep the others in step.
 */
#include "HistoryTab.h"

#include <algorithm>

#include <QFormLayout>
#include <QLabel>
#include <QPen>
#include <QVBoxLayout>

#include "Appearance.h"
#include "FigureText.h"
#include "GermanText.h"
#include "PlotStyle.h"
#include "WholeTicker.h"
#include "stats/EveningStatistics.h"

namespace tavolix {

namespace {

// Takes a fraction, not a percentage: 5/37 gives "13,51 %".
QString percent(double share)
{
    return GermanText::locale().toString(100.0 * share, 'f', 2) + QStringLiteral(" %");
}

QString share(std::uint64_t part, std::uint64_t of)
{
    // With nothing to divide by there is no rate, so a dash stands in for it: share(0, 0) is "–",
    // while share(0, 20) is "0,00 %".
    return of == 0 ? QStringLiteral("–") : percent(static_cast<double>(part) / static_cast<double>(of));
}

}  // namespace

HistoryTab::HistoryTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("HistoryTab"));

    plot_ = PlotStyle::make(this);
    plot_->setObjectName(QStringLiteral("BalanceChart"));
    plot_->setMinimumSize(420, 260);
    balance_ = PlotStyle::addLine(plot_, QStringLiteral("Saldo nach jedem Coup"), QPen(Appearance::Green, 2));
    // The deviation itself comes from EveningStatistics::resultDeviation(); this text only
    // explains it. For one coup on 6 numbers the formula gives 36² · 6/37 · 31/37, about 176, and
    // so a deviation of about 13.3 pieces.
    plot_->setToolTip(FigureText::tooltip(
        QStringLiteral("Das Ergebnis des Abends nach jedem Coup, gezeichnet ab dem Anfangssaldo, der jetzt gilt: ein "
                       "neuer Anfangssaldo ist kein Gewinn und kein Verlust. Daneben, was ein faires Rad im Mittel "
                       "bringt, und das Band, in dem etwa 68 % und 95 % der Abende allein durch den Zufall bleiben."),
        QStringLiteral("Erwartung: Anfangssaldo − gesetzte Stücke / 37.\n"
                       "Band: eine und zwei Standardabweichungen um die Erwartung, aus der Summe über die Coups von "
                       "36² · (k/37) · (1 − k/37) bei k gesetzten Zahlen zu je einem Stück.")));
    // These horizontal lines have no points yet: followChart() gives the start balance its two
    // ends, and showLimits() places or hides the other two.
    reference_ = PlotStyle::addLine(plot_, QStringLiteral("Anfangssaldo"), QPen(Appearance::Red, 1, Qt::DashLine));
    lossLine_ = PlotStyle::addLine(plot_, QStringLiteral("Verlustgrenze"), QPen(Appearance::Black, 1, Qt::DotLine));
    targetLine_ = PlotStyle::addLine(plot_, QStringLiteral("Gewinnziel"), QPen(Appearance::Green, 1, Qt::DotLine));
    // What chance alone draws: the fair wheel's expected line and its band
    // of one and two standard deviations, under the balance line.
    expected_ = PlotStyle::addLine(plot_, QStringLiteral("Erwartung beim fairen Rad"),
                                   QPen(Appearance::Black, 1, Qt::DashDotLine));
    const QColor band(70, 110, 180, 45);
    // An edge has no pen, so what shows is the fill between it and `other`. The "grid" layer lies
    // below the one new graphs start in, which keeps the translucent fill under the balance line.
    const auto edge = [this, band](QCPGraph* other) {
        QCPGraph* graph = plot_->addGraph();
        graph->setPen(Qt::NoPen);
        graph->setLayer(QStringLiteral("grid"));
        if (other != nullptr) {
            graph->setBrush(band);
            graph->setChannelFillGraph(other);
        }
        graph->removeFromLegend();
        return graph;
    };
    // A lower edge must exist before its upper one, which fills down to it. The inner band lies
    // within the outer one, and the two translucent fills add up, so the middle looks darker.
    lower2_ = edge(nullptr);
    upper2_ = edge(lower2_);
    lower1_ = edge(nullptr);
    upper1_ = edge(lower1_);
    // Each edge was taken out of the legend; this one returns under a name for both bands, so that
    // they share one entry.
    upper1_->setName(QStringLiteral("Zufallsband ±1 und ±2 σ"));
    upper1_->addToLegend();
    // Moved after the edges, the line comes last in the layer and is drawn over the fills.
    expected_->setLayer(QStringLiteral("grid"));
    plot_->xAxis->setLabel(QStringLiteral("Coup"));
    plot_->yAxis->setLabel(QStringLiteral("Stücke"));

    // Must exist, with its form layout, before the first addFigure(), which makes the labels its
    // children and adds rows to that layout.
    figures_ = new QWidget(this);
    auto* form = new QFormLayout(figures_);
    form->setContentsMargins(8, 4, 8, 8);
    form->setVerticalSpacing(2);
    coups_ = addFigure(QStringLiteral("Coups"), QStringLiteral("Coups:"),
                       FigureText::tooltip(QStringLiteral("Die Coups des Abends: jede eingegebene Zahl, auch die, "
                                                          "bei denen das System nicht setzte.")));
    bets_ = addFigure(QStringLiteral("Bets"), QStringLiteral("Gesetzte Coups:"),
                      FigureText::tooltip(QStringLiteral("Die Coups, in denen das System Zahlen setzte.")));
    hits_ = addFigure(QStringLiteral("Hits"), QStringLiteral("Treffer:"),
                      FigureText::tooltip(QStringLiteral("Die gesetzten Coups, in denen eine der gesetzten Zahlen "
                                                         "kam; jeder Treffer zahlt 36 Stücke.")));
    // Slot k - 5 holds the rate for k numbers, as in showFigures(). A single arg(k) replaces both
    // %1 in the formula, so k = 6 reads "Theorie 6/37".
    for (int k = 5; k <= 7; ++k) {
        hitRate_[k - 5] = addFigure(
            QStringLiteral("HitRate%1").arg(k), QStringLiteral("Trefferquote %1 Zahlen:").arg(k),
            FigureText::tooltip(QStringLiteral("Wie oft ein Satz auf %1 Zahlen traf, neben der Chance beim fairen "
                                               "Rad.")
                                    .arg(k),
                                QStringLiteral("Treffer / Sätze auf %1 Zahlen; Theorie %1/37.").arg(k)));
    }
    staked_ = addFigure(QStringLiteral("PiecesStaked"), QStringLiteral("Gesetzte Stücke:"),
                        FigureText::tooltip(QStringLiteral("Alle Stücke, die an diesem Abend gesetzt wurden: "
                                                           "eines auf jede gesetzte Zahl.")));
    won_ = addFigure(QStringLiteral("PiecesWon"), QStringLiteral("Gewonnene Stücke:"),
                     FigureText::tooltip(QStringLiteral("Was die Treffer auszahlten, den Einsatz auf der "
                                                        "getroffenen Zahl eingeschlossen."),
                                         QStringLiteral("Treffer · 36.")));
    net_ = addFigure(QStringLiteral("Net"), QStringLiteral("Ergebnis:"),
                     FigureText::tooltip(QStringLiteral("Gewinn oder Verlust des Abends in Stücken."),
                                         QStringLiteral("Gewonnene Stücke − gesetzte Stücke.")));
    edge_ = addFigure(QStringLiteral("HouseEdge"), QStringLiteral("Hausvorteil:"),
                      FigureText::tooltip(QStringLiteral("Wie viel von jedem gesetzten Stück an diesem Abend "
                                                         "verloren ging, neben dem, was die Zero im Mittel "
                                                         "nimmt."),
                                          QStringLiteral("−Ergebnis / gesetzte Stücke; Theorie 1/37.")));
    drawdown_ = addFigure(QStringLiteral("Drawdown"), QStringLiteral("Größter Rückgang:"),
                          FigureText::tooltip(QStringLiteral("Wie weit der Saldo an diesem Abend am tiefsten unter "
                                                             "seinen bisher höchsten Stand fiel.")));
    different_ = addFigure(QStringLiteral("DifferentNumbers"), QStringLiteral("2/3-Gesetz:"),
                           FigureText::tooltip(QStringLiteral("Wie viele verschiedene Zahlen in den letzten 37 "
                                                              "Coups kamen: beim fairen Rad im Mittel etwa zwei "
                                                              "Drittel."),
                                               QStringLiteral("Im Mittel 37 · (1 − (36/37)^37) = 23,6.")));
    missing_ = addFigure(QStringLiteral("MissingNumbers"), QStringLiteral("Nicht gekommen:"),
                         FigureText::tooltip(QStringLiteral("Die Zahlen, die in den letzten 37 Coups nicht kamen. "
                                                            "Sie sind nicht fällig: jede kommt im nächsten Coup mit "
                                                            "1/37.")));
    // The list can run long, and an unwrapped label would force the page to the width of its whole
    // text.
    missing_->setWordWrap(true);
    const QString limit = QStringLiteral("„–“: keine gesetzt (im Menü unter „Limits“).");
    toLossLimit_ = addFigure(QStringLiteral("LossLimit"), QStringLiteral("Bis zur Verlustgrenze:"),
                             FigureText::tooltip(QStringLiteral("Wie viele Stücke der Abend noch verlieren kann, bis "
                                                                "er die Verlustgrenze erreicht.")
                                                 + QLatin1Char(' ') + limit));
    toWinTarget_ = addFigure(QStringLiteral("WinTarget"), QStringLiteral("Bis zum Gewinnziel:"),
                             FigureText::tooltip(QStringLiteral("Wie viele Stücke dem Abend noch bis zum Gewinnziel "
                                                                "fehlen.")
                                                 + QLatin1Char(' ') + limit));
    toCoupLimit_ = addFigure(QStringLiteral("CoupLimit"), QStringLiteral("Bis zum Coup-Limit:"),
                             FigureText::tooltip(QStringLiteral("Wie viele Coups der Abend noch hat, bis er das "
                                                                "Coup-Limit erreicht.")
                                                 + QLatin1Char(' ') + limit));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(plot_, 1);
    layout->addWidget(figures_);
}

QLabel* HistoryTab::addFigure(const QString& name, const QString& caption, const QString& tooltip)
{
    auto* value = new QLabel(figures_);
    value->setObjectName(name);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value->setToolTip(tooltip);
    auto* label = new QLabel(caption, figures_);
    label->setToolTip(tooltip);
    // The cast holds because the constructor gave figures_ a QFormLayout; another layout there
    // would make it invalid.
    static_cast<QFormLayout*>(figures_->layout())->addRow(label, value);
    return value;
}

void HistoryTab::forget()
{
    // With drawn_ empty the next followChart() keeps nothing and rebuilds from bucket 0, clearing
    // the old line itself. stride_ may therefore keep its old value.
    drawn_.clear();
    bucketEnds_.clear();
    ranges_.clear();
}

void HistoryTab::refresh(const EveningStatistics& evening)
{
    // Must come before showLimits(), which reads the x range set here and widens the y range; the
    // other way round this fit would undo the widening. Both leave the drawing to the one replot()
    // at the end.
    followChart(evening);
    showFigures(evening);
    showLimits(evening);
    plot_->replot();
}

void HistoryTab::followChart(const EveningStatistics& evening)
{
    const std::size_t count = evening.points().size();
    // The points drawn that still stand: up to the last one that is the same.
    std::size_t kept = std::min(drawn_.size(), count);
    // Searching from the end costs one comparison after an added coup. It stops at the first match
    // and takes the points before it as unchanged, which fits an evening that changes at its end
    // or shifts as a whole. With {100, 95, 126} drawn and the last coup undone, kept starts at 2
    // and stays there.
    while (kept > 0 && drawn_[kept - 1] != evening.chartBalance(kept - 1)) {
        --kept;
    }
    drawn_.resize(kept);
    ranges_.resize(kept);
    const Pieces start = evening.startBalance();
    for (std::size_t i = kept; i < count; ++i) {
        const Pieces balance = evening.chartBalance(i);
        // The ranges are cumulative and begin at the start balance, so its line is inside the
        // range too. Start 100 and balances 100, 95, 126 give (100, 100), (95, 100), (95, 126); an
        // undo drops the last pair and back() is right without a new search.
        const std::pair<Pieces, Pieces> before = i == 0 ? std::pair(start, start) : ranges_.back();
        ranges_.emplace_back(std::min(before.first, balance), std::max(before.second, balance));
        drawn_.push_back(balance);
    }
    // A single point would give an axis of no width, hence at least 1.
    const double lastCoup = std::max<double>(1.0, static_cast<double>(count - 1));
    reference_->setData({0.0, lastCoup}, {static_cast<double>(start), static_cast<double>(start)}, true);

    // The balance line, bucket by bucket from the first that changed.
    std::size_t stride = 1;
    // The division rounds up, so a part-filled bucket counts. 1025 points make 513 buckets at
    // stride 2, one too many, and 257 at stride 4. Doubling keeps changes of stride, each of which
    // redraws the whole line, rare.
    while ((count + stride - 1) / stride > MaxBuckets) {
        stride *= 2;
    }
    // Rounds down to the bucket that holds the first changed point, since its lowest and highest
    // may now differ: with stride 4 and kept 10 the work starts again at bucket 2, coup 8. A new
    // stride moves the bucket borders, so no old bucket can stay.
    std::size_t firstBucket = kept / stride_;
    if (stride != stride_) {
        stride_ = stride;
        firstBucket = 0;
    }
    // Keeps the lookup of bucketEnds_[firstBucket - 1] inside the vector.
    firstBucket = std::min(firstBucket, bucketEnds_.size());
    // The number of points that stay on the line. A bucket adds one or two, so it can't be
    // computed from the bucket's index: buckets of 2, 1 and 2 points have the ends 2, 3 and 5, and
    // a restart at bucket 2 keeps 3 points.
    const qsizetype from = firstBucket == 0 ? 0 : bucketEnds_[firstBucket - 1];
    bucketEnds_.resize(firstBucket);
    QVector<QCPGraphData> added;
    for (std::size_t first = firstBucket * stride_; first < count; first += stride_) {
        const std::size_t end = std::min(first + stride_, count);
        std::size_t low = first;
        std::size_t high = first;
        for (std::size_t i = first + 1; i < end; ++i) {
            // Strict comparisons keep the earliest coup when balances are equal, so a flat bucket
            // ends with low == high.
            low = drawn_[i] < drawn_[low] ? i : low;
            high = drawn_[i] > drawn_[high] ? i : high;
        }
        const auto add = [&](std::size_t i) {
            added.append(QCPGraphData(static_cast<double>(i), static_cast<double>(drawn_[i])));
        };
        // The earlier of the two goes first, whichever it is, because the points are later added
        // as already sorted. Coups 8 to 11 with 95, 131, 130, 129 give (8, 95) and (9, 131); a
        // flat bucket gives one point.
        add(std::min(low, high));
        if (low != high) {
            add(std::max(low, high));
        }
        bucketEnds_.push_back(from + added.size());
    }
    // The balance line's points have one coup each, in order: those from
    // `from` on are the ones after the key of the point before.
    QCPGraphDataContainer& line = *balance_->data();
    if (from == 0) {
        line.clear();
    } else {
        // `from` is at least 1 here, and index from - 1 is the last point that stays: with from 3
        // that is at(2).
        line.removeAfter(line.at(static_cast<int>(from) - 1)->key);
    }
    line.add(added, true);

    // Needs stride_ as set above, and returns the band's extent so that the axis can include it.
    const auto [bandLow, bandHigh] = drawExpectation(evening, count);
    WholeTicker::fit(plot_->xAxis, 0, lastCoup);
    const double low = std::min(static_cast<double>(ranges_.back().first), bandLow);
    const double high = std::max(static_cast<double>(ranges_.back().second), bandHigh);
    // A span of 100 pieces gets a margin of 10 on each side, one of 1000 gets 50. The minimum also
    // gives a flat line an axis with some height.
    const double margin = std::max(10.0, 0.05 * (high - low));
    WholeTicker::fit(plot_->yAxis, low - margin, high + margin);
}

std::pair<double, double> HistoryTab::drawExpectation(const EveningStatistics& evening, std::size_t count)
{
    // At the first coup of every bucket and at the last coup: a smooth
    // curve, and as many points however long the evening.
    QVector<double> keys, middle, up1, down1, up2, down2;
    const auto start = static_cast<double>(evening.startBalance());
    // Each step appends one entry to every vector, so all five curves share the same keys. Start
    // 100, expected result −1 and deviation 15 give 99 in the middle, 114 and 84 for the inner
    // band, 129 and 69 for the outer.
    const auto add = [&](std::size_t i) {
        const double mean = start + evening.expectedResult(i);
        const double deviation = evening.resultDeviation(i);
        keys << static_cast<double>(i);
        middle << mean;
        up1 << mean + deviation;
        down1 << mean - deviation;
        up2 << mean + 2 * deviation;
        down2 << mean - 2 * deviation;
    };
    for (std::size_t i = 0; i < count; i += stride_) {
        add(i);
    }
    // Adds the last coup unless the loop met it: with stride 4, count 10 gives 0, 4, 8 and then 9,
    // while count 9 already ends at 8. The test for count > 0 comes first because count - 1 would
    // wrap around at zero.
    if (count > 0 && (count - 1) % stride_ != 0) {
        add(count - 1);
    }
    expected_->setData(keys, middle, true);
    upper1_->setData(keys, up1, true);
    lower1_->setData(keys, down1, true);
    upper2_->setData(keys, up2, true);
    lower2_->setData(keys, down2, true);
    if (keys.isEmpty()) {
        return {start, start};
    }
    // The outer edges enclose the inner ones, so they suffice. The whole curve is searched, since
    // its extreme need not be at the last coup.
    return {*std::min_element(down2.begin(), down2.end()), *std::max_element(up2.begin(), up2.end())};
}

void HistoryTab::showLimits(const EveningStatistics& evening)
{
    const SessionStatistics& f = evening.figures();
    const Pieces result = f.net();
    const std::uint64_t coups = f.coups();
    // The lines stand where the balance line reaches the limit: the start
    // balance now in force plus or minus the limit, as the line is drawn.
    const double lastCoup = plot_->xAxis->range().upper;
    // The sign puts the loss limit below the start and the target above it: start 200 with a loss
    // limit of 50 draws at 150, with a target of 100 at 300.
    const auto line = [&](QCPGraph* graph, const std::optional<std::int64_t>& limit, std::int64_t sign) {
        if (!limit) {
            // Returns before the axis is touched, so a limit that is not set takes no room on the
            // chart.
            PlotStyle::hide(graph);
            return;
        }
        const auto y = static_cast<double>(evening.startBalance() + sign * *limit);
        graph->setData({0.0, lastCoup}, {y, y}, true);
        PlotStyle::show(graph);
        const QCPRange pieces = plot_->yAxis->range();
        // Only ever widens, so the second limit keeps the room made for the first. With a range of
        // 140 to 260 a line at 300 raises the top to 310 and leaves the bottom alone.
        WholeTicker::fit(plot_->yAxis, std::min(pieces.lower, y - 10.0), std::max(pieces.upper, y + 10.0));
    };
    line(lossLine_, limits_.lossLimit, -1);
    line(targetLine_, limits_.winTarget, 1);

    const auto distance = [](const std::optional<std::int64_t>& left, const QString& one, const QString& many) {
        if (!left) {
            return QStringLiteral("–");
        }
        // What is left may be zero or below once the evening has reached or passed the limit: 0
        // and −5 both give "erreicht", 1 gives "noch 1 Stück", 25 "noch 25 Stücke".
        return *left <= 0 ? QStringLiteral("erreicht") : QStringLiteral("noch ") + GermanText::counted(*left, one, many);
    };
    const QString piece = QStringLiteral("Stück");
    const QString pieces = QStringLiteral("Stücke");
    // The distances use the evening's net result, not the balance drawn, so they need no start
    // balance.
    toLossLimit_->setText(distance(limits_.left(LimitReason::Loss, result, coups), piece, pieces));
    toWinTarget_->setText(distance(limits_.left(LimitReason::Target, result, coups), piece, pieces));
    toCoupLimit_->setText(
        distance(limits_.left(LimitReason::Coups, result, coups), QStringLiteral("Coup"), QStringLiteral("Coups")));
}

void HistoryTab::showFigures(const EveningStatistics& evening)
{
    const SessionStatistics& f = evening.figures();
    coups_->setText(GermanText::whole(static_cast<std::int64_t>(f.coups())));
    bets_->setText(GermanText::whole(static_cast<std::int64_t>(f.bets())));
    hits_->setText(GermanText::whole(static_cast<std::int64_t>(f.hits())));
    for (int k = 5; k <= 7; ++k) {
        const SessionStatistics::BetSize& size = f.bySize(k);
        // The three texts go in with one arg() call, which does not search inserted text for
        // markers. For k = 5, 3 hits in 20 bets read "15,00 % bei 20 Sätzen (Theorie 13,51 %)".
        hitRate_[k - 5]->setText(QStringLiteral("%1 bei %2 (Theorie %3)")
                                     .arg(share(size.hits, size.bets),
                                          GermanText::counted(static_cast<std::int64_t>(size.bets),
                                                              QStringLiteral("Satz"), QStringLiteral("Sätzen")),
                                          percent(k / 37.0)));
    }
    staked_->setText(GermanText::whole(f.piecesStaked()));
    won_->setText(GermanText::whole(f.piecesWon()));
    // counted() would leave out the plus sign, so the noun is chosen here by the same rule: "+1
    // Stück", "+25 Stücke", "0 Stücke".
    net_->setText(GermanText::signedWhole(f.net()) + (f.net() == 1 || f.net() == -1 ? QStringLiteral(" Stück")
                                                                          : QStringLiteral(" Stücke")));
    // Before the first stake there is no edge to show, so a dash stands beside the theoretical
    // value.
    edge_->setText((f.piecesStaked() == 0 ? QStringLiteral("–") : percent(f.edge())) +
                   QStringLiteral(" (Theorie %1)").arg(percent(SessionStatistics::TheoreticalEdge)));
    drawdown_->setText(GermanText::counted(f.maxDrawdown(), QStringLiteral("Stück"), QStringLiteral("Stücke")));

    const TwoThirdsFigure& last = evening.lastCoups();
    // Count and phrase are chosen separately, as each has its own singular: one coup reads "1
    // verschiedene Zahl im letzten Coup".
    different_->setText(QStringLiteral("%1 %2 (erwartet %3 in 37)")
                            .arg(GermanText::counted(static_cast<std::int64_t>(last.different),
                                                     QStringLiteral("verschiedene Zahl"),
                                                     QStringLiteral("verschiedene Zahlen")),
                                 last.coups == 1 ? QStringLiteral("im letzten Coup")
                                                 : QStringLiteral("in den letzten %1 Coups").arg(last.coups),
                                 GermanText::locale().toString(TwoThirdsFigure::expectedDifferent(), 'f', 1)));
    QStringList missing;
    for (const Number n : last.missing) {
        missing << QString::number(n);
    }
    // An empty list gets a dash, so the value is never blank.
    missing_->setText(missing.isEmpty() ? QStringLiteral("–") : missing.join(QStringLiteral(", ")));
}

}  // namespace tavolix
