// SPDX-License-Identifier: GPL-3.0-or-later
#include "NumbersTab.h"

#include <cstdint>

#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "CountBoard.h"
#include "FigureText.h"
#include "GermanText.h"

namespace tavolix {

NumbersTab::NumbersTab(QWidget* parent)
    : FiguresTab(QStringLiteral("NumbersTab"),
                 QStringLiteral("Jede Zahl kommt im nächsten Coup mit 1/37, gleich wie oft sie bisher kam. Unter 37 "
                                "Zahlen sieht die häufigste fast immer auffällig aus: daneben steht, wie hoch die "
                                "höchste Trefferzahl beim fairen Rad ausfällt."),
                 parent)
{
    board_ = new CountBoard(this);
    board_->setToolTip(FigureText::tooltip(
        QStringLiteral("Die Felder des Tisches, gefärbt nach ihren Treffern: weiß wie erwartet, blau seltener, "
                       "orange öfter."),
        QStringLiteral("Erwartet sind Coups / 37 je Zahl; die Farbe ist bei drei Standardabweichungen am "
                       "kräftigsten.")));
    layout()->addWidget(board_);

    hottest_ = addFigure(
        QStringLiteral("Hottest"), QStringLiteral("Häufigste Zahl:"),
        FigureText::tooltip(
            QStringLiteral("Die Zahl mit den meisten Treffern, verglichen mit der häufigsten Zahl beim fairen Rad: "
                           "unter 37 Zahlen sieht die häufigste fast immer auffällig aus. Daneben, wie viele Treffer "
                           "die häufigste beim fairen Rad im Mittel hat, und die Chance, dass sie so viele oder mehr "
                           "hat."),
            QStringLiteral("Exakt aus der Verteilung des Höchsten der 37 Trefferzahlen (nicht einer vorher gewählten "
                           "Zahl) bis %1 Coups; darüber aus %2 simulierten Spannen mit festem Startwert, "
                           "wiederholbar. Kam keine so hoch, steht dort „< 1 : %2“.")
                .arg(GermanText::whole(static_cast<std::int64_t>(SpanFigures::ExactHottestCoups)),
                     GermanText::whole(static_cast<std::int64_t>(SpanFigures::HottestDraws)))));
    chiSquare_ = addFigure(
        QStringLiteral("ChiSquare"), QStringLiteral("Chi-Quadrat:"),
        FigureText::tooltip(
            QStringLiteral("Wie weit die 37 Trefferzahlen zusammen von der Erwartung abweichen, und die Chance, dass "
                           "ein faires Rad so weit oder weiter abweicht. Unter %1 Coups (5 erwartete Treffer je Zahl) "
                           "ist diese Chance nur grob.")
                .arg(SpanFigures::ChiSquareCoups),
            QStringLiteral("Die Summe über die 37 Zahlen von (Treffer − Coups/37)² / (Coups/37), mit 36 "
                           "Freiheitsgraden; die Chance aus der regularisierten Gammafunktion.")));
    favourites_ = addFigure(
        QStringLiteral("Favourites"), QStringLiteral("Favoriten:"),
        FigureText::tooltip(
            QStringLiteral("Die Zahlen, die in den letzten 37 Coups mindestens zweimal kamen, gleich welche Spanne "
                           "gewählt ist, und wie viele es beim fairen Rad im Mittel sind."),
            QStringLiteral("Im Mittel 37 · (1 − (36/37)^37 − (36/37)^36) = 9,78.")));

    QStringList headers{QStringLiteral("Zahl"), QStringLiteral("Treffer")};
    counts_ = addTable(QStringLiteral("NumberCounts"), headers, WheelNumbers);
    counts_->setToolTip(
        FigureText::tooltip(QStringLiteral("Die Treffer jeder Zahl in der Spanne; ein Klick auf die Kopfzeile sortiert.")));
    for (int n = 0; n < WheelNumbers; ++n) {
        setNumber(counts_, n, 0, n);
    }
    counts_->setSortingEnabled(true);
    counts_->sortByColumn(0, Qt::AscendingOrder);
    fitColumns(counts_);
}

void NumbersTab::showFigures(const SpanFigures& f)
{
    board_->showFigures(f);
    // The rows stay where the player's sorting put them while they change.
    counts_->setSortingEnabled(false);
    for (int row = 0; row < WheelNumbers; ++row) {
        const auto n = static_cast<std::size_t>(counts_->item(row, 0)->data(Qt::UserRole).toLongLong());
        setNumber(counts_, row, 1, static_cast<qint64>(f.counts[n]));
    }
    counts_->setSortingEnabled(true);

    if (f.coups == 0) {
        hottest_->setText(QStringLiteral("–"));
        chiSquare_->setText(QStringLiteral("–"));
    } else {
        hottest_->setText(
            QStringLiteral("%1 mit %2; beim fairen Rad im Mittel %3 als höchste von 37, so hoch oder höher: %4%5")
                .arg(FigureText::numbers(f.hottest.numbers),
                     GermanText::counted(static_cast<std::int64_t>(f.hottest.count), QStringLiteral("Treffer"),
                                         QStringLiteral("Treffern")),
                     FigureText::decimal(f.hottest.expected), FigureText::chance(f.hottest.p, f.hottest.pBelow),
                     f.hottest.simulated > 0 ? QStringLiteral(" (aus %1 simulierten Spannen)")
                                                   .arg(GermanText::whole(
                                                       static_cast<std::int64_t>(f.hottest.simulated)))
                                             : QString()));
        chiSquare_->setText(QStringLiteral("%1 bei %2 Freiheitsgraden; so groß oder größer: %3%4")
                                .arg(FigureText::decimal(f.chiSquare.value))
                                .arg(f.chiSquare.freedom)
                                .arg(FigureText::chance(f.chiSquare.p),
                                     f.chiSquare.rough ? QStringLiteral(" (nur grob: unter 185 Coups)") : QString()));
    }
    if (f.favourites.coups == 0) {
        favourites_->setText(QStringLiteral("–"));
        return;
    }
    favourites_->setText(QStringLiteral("%1 in den letzten %2 Coups (erwartet %3): %4")
                             .arg(f.favourites.numbers.size())
                             .arg(f.favourites.coups)
                             .arg(FigureText::decimal(f.favourites.expected), FigureText::numbers(f.favourites.numbers)));
}

}  // namespace tavolix
