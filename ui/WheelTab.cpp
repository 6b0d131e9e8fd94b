// SPDX-License-Identifier: GPL-3.0-or-later
#include "WheelTab.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "FigureText.h"
#include "WheelPicture.h"

namespace tavolix {

namespace {

// The order must match the headers given to addTable(). The enum is unscoped so that its names
// serve directly as column indexes.
enum Column { Name, Pockets, Hits, Expected };

QString sectorName(RouletteWheel::Sector sector)
{
    switch (sector) {
    case RouletteWheel::Sector::Voisins:
        return QStringLiteral("Voisins du zéro");
    case RouletteWheel::Sector::Tiers:
        return QStringLiteral("Tiers du cylindre");
    case RouletteWheel::Sector::Orphelins:
        return QStringLiteral("Orphelins");
    case RouletteWheel::Sector::JeuZero:
        return QStringLiteral("Jeu zéro");
    }
    // Reached only by a value outside the enumerators; the name cell then stays empty.
    return {};
}

}  // namespace

WheelTab::WheelTab(QWidget* parent)
    : FiguresTab(QStringLiteral("WheelTab"),
                 QStringLiteral("Ein Sektor trifft nach der Zahl seiner Fächer mit 17/37, 12/37, 8/37 oder 7/37, "
                                "jede Zahl darin mit 1/37, gleich was er zuletzt traf."),
                 parent)
{
    wheel_ = new WheelPicture(this);
    wheel_->setToolTip(FigureText::tooltip(
        QStringLiteral("Der Kessel in der Reihenfolge seiner Fächer; innen die Treffer jeder Zahl, gefärbt: weiß wie "
                       "erwartet, blau seltener, orange öfter."),
        QStringLiteral("Erwartet sind Coups / 37 je Zahl; die Farbe ist bei drei Standardabweichungen am "
                       "kräftigsten.")));
    // The stretch gives spare height to the wheel, while the table below is held to a fixed
    // height.
    layout()->addWidget(wheel_, 2);

    const auto count = static_cast<int>(RouletteWheel::Sectors.size());
    sectors_ = addTable(QStringLiteral("SectorCounts"),
                        {QStringLiteral("Sektor"), QStringLiteral("Fächer"), QStringLiteral("Treffer"),
                         QStringLiteral("Erwartet")},
                        count);
    sectors_->horizontalHeaderItem(Expected)->setToolTip(FigureText::tooltip(
        QStringLiteral("Die Treffer, die ein faires Rad im Mittel bringt."), QStringLiteral("Coups · Fächer / 37.")));
    // Names and pocket counts do not depend on the coups, so they are written once here;
    // showFigures() fills the other two columns. Row n belongs to Sectors[n].
    for (int row = 0; row < count; ++row) {
        const RouletteWheel::Sector sector = RouletteWheel::Sectors[static_cast<std::size_t>(row)];
        const std::span<const Number> numbers = RouletteWheel::numbers(sector);
        setText(sectors_, row, Name, sectorName(sector));
        // setText() has to come first: item() returns null for a cell that has no item yet.
        sectors_->item(row, Name)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        sectors_->item(row, Name)->setToolTip(FigureText::tooltip(
            QStringLiteral("Im Kessel: %1").arg(FigureText::numbers({numbers.begin(), numbers.end()}))));
        setNumber(sectors_, row, Pockets, static_cast<qint64>(numbers.size()));
    }
    fitColumns(sectors_);
    // Only as high as its rows.
    sectors_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The frame counts twice, above and below the rows: a header of 25, four rows of 30 and a
    // frame of 1 give 25 + 120 + 2 = 147.
    sectors_->setFixedHeight(sectors_->horizontalHeader()->sizeHint().height() +
                             count * sectors_->verticalHeader()->defaultSectionSize() + 2 * sectors_->frameWidth());
}

// Relies on f.sectors having the order of RouletteWheel::Sectors and no more entries than the
// table has rows, since the index alone links a figure to its row. The hits need not add up to the
// coups: Voisins, Tiers and Orphelins already cover 17 + 12 + 8 = 37 pockets, and the 7 of Jeu
// zéro lie within Voisins.
void WheelTab::showFigures(const SpanFigures& f)
{
    wheel_->showFigures(f);
    for (std::size_t s = 0; s < f.sectors.size(); ++s) {
        const int row = static_cast<int>(s);
        setNumber(sectors_, row, Hits, static_cast<qint64>(f.sectors[s].value));
        // By the header's formula, 370 coups give the 12 pockets of Tiers 370 · 12 / 37 = 120. The
        // share is seldom whole, hence decimal text instead of setNumber().
        setText(sectors_, row, Expected, FigureText::decimal(f.sectors[s].expected));
    }
}

}  // namespace tavolix
