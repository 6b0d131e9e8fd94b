// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimulationFigures.h"

#include <QGridLayout>
#include <QLabel>

#include "GermanText.h"

namespace tavolix {

namespace {

// The figures, in the order of the rows.
enum Figure {
    // Each value is at once the row in the grid, the index into FigureNames and values_, and the
    // number in the label's object name. A new figure needs its name at the same place in
    // FigureNames.
    Evenings,
    Ahead,
    LossReached,
    TargetReached,
    Mean,
    Median,
    P5,
    P95,
    Staked,
    Edge,
    Drawdown,
    Streak,
    // The number of figures, so it has to stay last.
    Figures
};

const char* const FigureNames[Figures] = {"Abende",
                                          "Am Ende vorn",
                                          "Verlustgrenze erreicht",
                                          "Gewinnziel erreicht",
                                          "Mittleres Ergebnis",
                                          "Median",
                                          "5 %",
                                          "95 %",
                                          "Gesetzte Stücke",
                                          "Hausvorteil",
                                          "Größter Rückgang",
                                          "Längste Verlustserie"};

// Takes a fraction, not a percentage: 0.027 becomes "2,70 %".
QString percent(double share)
{
    return GermanText::locale().toString(100.0 * share, 'f', 2) + QStringLiteral(" %");
}

// Only a gain gets a sign here; zero and losses are passed on unchanged.
QString pieces(long long value)
{
    return (value > 0 ? QStringLiteral("+") : QString()) +
           GermanText::counted(value, QStringLiteral("Stück"), QStringLiteral("Stücke"));
}

}  // namespace

// Creates every row once; clear() and show() then only change texts. The grid and its labels have
// no parent yet and get one when the window places the layout.
SimulationFigures::SimulationFigures()
    : layout_(new QGridLayout)
{
    for (int i = 0; i < Figures; ++i) {
        auto* value = new QLabel(QStringLiteral("–"));
        value->setObjectName(QStringLiteral("Figure%1").arg(i));
        // Lets the user mark a figure with the mouse and copy it.
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout_->addWidget(new QLabel(QString::fromUtf8(FigureNames[i]) + QLatin1Char(':')), i, 0);
        layout_->addWidget(value, i, 1);
        values_.push_back(value);
    }
    // The empty row after the last figure takes the spare height, which keeps the figures together
    // at the top.
    layout_->setRowStretch(Figures, 1);
}

void SimulationFigures::clear()
{
    for (QLabel* value : values_) {
        value->setText(QStringLiteral("–"));
    }
}

// Overwrites every value, so no clear() is needed between two results.
void SimulationFigures::show(const SimulationRun::Result& r, const SimulationRun::Inputs& inputs)
{
    const NetDistribution& d = r.distribution;
    const SessionStatistics& t = r.report.totals;
    const QLocale& de = GermanText::locale();
    const auto evenings = static_cast<std::uint64_t>(r.ends.evenings());
    values_[Evenings]->setText(de.toString(static_cast<qulonglong>(evenings)));
    values_[Ahead]->setText(percent(d.shareAhead()));
    // Without a limit the row says so, since "0,00 %" would read as a limit that was never
    // reached.
    values_[LossReached]->setText(inputs.lossLimit ? percent(r.ends.share(EveningEnd::Loss))
                                                   : QStringLiteral("– (keine Verlustgrenze)"));
    values_[TargetReached]->setText(inputs.winTarget ? percent(r.ends.share(EveningEnd::Target))
                                                     : QStringLiteral("– (kein Gewinnziel)"));
    // The mean is seldom a whole number, so it gets one decimal and the plural, where the
    // percentiles below go through pieces().
    values_[Mean]->setText((d.mean() > 0 ? QStringLiteral("+") : QString()) + de.toString(d.mean(), 'f', 1) +
                           QStringLiteral(" Stücke"));
    values_[Median]->setText(pieces(d.percentile(50)));
    values_[P5]->setText(pieces(d.percentile(5)));
    values_[P95]->setText(pieces(d.percentile(95)));
    values_[Staked]->setText(de.toString(static_cast<qlonglong>(t.piecesStaked())));
    // When nothing was staked there is no edge to show and a dash takes its place; the theoretical
    // edge stands beside it either way.
    values_[Edge]->setText((t.piecesStaked() > 0 ? percent(t.edge()) : QStringLiteral("–")) +
                           QStringLiteral(" (Theorie %1)").arg(percent(SessionStatistics::TheoreticalEdge)));
    values_[Drawdown]->setText(
        GermanText::counted(t.maxDrawdown(), QStringLiteral("Stück"), QStringLiteral("Stücke")));
    values_[Streak]->setText(GermanText::counted(static_cast<std::int64_t>(t.longestLosingStreak()),
                                                 QStringLiteral("Satz"), QStringLiteral("Sätze")));
}

}  // namespace tavolix
