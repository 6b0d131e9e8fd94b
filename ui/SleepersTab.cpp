// SPDX-License-Identifier: GPL-3.0-or-later
#include "SleepersTab.h"

#include <cstdint>

#include <QLabel>
#include <QTableWidget>

#include "FigureText.h"
#include "GermanText.h"

namespace tavolix {

namespace {

// Shows, for a span of coups, how long each number of the wheel has been missing, with the longest
// gap and the count of different numbers beside their fair-wheel figures. The constructor lays out
// the page and writes the numbers into the table once; showFigures then fills in the gaps and
// texts for every new span. Both share the table's row order, which the player can change by
// sorting, so a row's number is read back from its cell and never taken from the row index.
const QString& notDue()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for every caller.
    static const QString sentence =
        QStringLiteral("Eine lange ausgebliebene Zahl ist nicht fällig: auch sie kommt im nächsten Coup mit 1/37.");
    return sentence;
}

}  // namespace

SleepersTab::SleepersTab(QWidget* parent)
    : FiguresTab(QStringLiteral("SleepersTab"), notDue(), parent)
{
    // By the tooltip's formula, g = 37 gives 37 · (36/37)^37, about 13.4 numbers missing on
    // average. The no-break spaces keep the parts of the sum together when the tooltip wraps.
    longestGap_ = addFigure(
        QStringLiteral("LongestGap"), QStringLiteral("Längste Lücke:"),
        FigureText::tooltip(
            QStringLiteral("Die Zahlen, die am längsten nicht kamen; daneben, wie viele Zahlen beim fairen Rad im "
                           "Mittel so lange fehlen, und die Chance, dass irgendeine der 37 so lange fehlt (nicht eine "
                           "vorher gewählte)."),
            QStringLiteral("Im Mittel fehlen 37 · (36/37)^g Zahlen seit mindestens g Coups. Die Chance, dass "
                           "mindestens eine so lange fehlt, ist die, dass in den letzten g Coups nicht alle 37 kamen: "
                           "exakt aus der Besetzungsverteilung, gleich Σ (−1)^(k+1) · C(37, k)\u00a0·\u00a0((37\u00a0−\u00a0k)/37)^g "
                           "über k = 1 bis 37.")));
    distinct_ = addFigure(
        QStringLiteral("Distinct"), QStringLiteral("Verschiedene Zahlen:"),
        FigureText::tooltip(
            QStringLiteral("Wie viele verschiedene Zahlen in der Spanne kamen (das 2/3-Gesetz: etwa zwei Drittel in 37 "
                           "Coups), mit Mittel und Standardabweichung beim fairen Rad und der Chance, dass so wenige "
                           "oder weniger kommen."),
            QStringLiteral("Exakt aus der Besetzungsverteilung: nach d verschiedenen Zahlen bringt ein Coup eine schon "
                           "gekommene mit d/37, eine neue mit (37 − d)/37.")));

    gaps_ = addTable(QStringLiteral("Gaps"), {QStringLiteral("Zahl"), QStringLiteral("Coups seit dem letzten Treffer")},
                     WheelNumbers);
    gaps_->setToolTip(FigureText::tooltip(QStringLiteral(
        "Wie viele Coups jede Zahl schon nicht kam (0: im letzten Coup); ein Klick auf die Kopfzeile sortiert.")));
    // Column 0 is written only here, while sorting is still off and row n is number n.
    for (int n = 0; n < WheelNumbers; ++n) {
        setNumber(gaps_, n, 0, n);
    }
    gaps_->setSortingEnabled(true);
    // Longest gap first, until the player clicks a header.
    gaps_->sortByColumn(1, Qt::DescendingOrder);
    fitColumns(gaps_);
}

void SleepersTab::showFigures(const SpanFigures& f)
{
    // With sorting on, writing a gap into the sorted column would move its row at once, and the
    // loop would skip some numbers and write others twice.
    gaps_->setSortingEnabled(false);
    for (int row = 0; row < WheelNumbers; ++row) {
        // After a sort, row 0 may hold number 17; its gap is then f.gaps[17].
        const auto n = static_cast<std::size_t>(gaps_->item(row, 0)->data(Qt::UserRole).toLongLong());
        if (f.gaps[n]) {
            setNumber(gaps_, row, 1, static_cast<qint64>(*f.gaps[n]));
        } else {
            // Longer than any gap in the span.
            setNumber(gaps_, row, 1, static_cast<qint64>(f.coups) + 1, QStringLiteral("nicht gekommen"));
        }
    }
    // Sorts again by the column and direction last chosen, so the player's order outlasts new
    // figures.
    gaps_->setSortingEnabled(true);

    // Without coups there is no longest gap, and the sentence loses what an earlier span added to
    // it.
    if (f.coups == 0) {
        longestGap_->setText(QStringLiteral("–"));
        setSentence(notDue());
    } else {
        const QString gap = f.longestGap.notInSpan
                                ? QStringLiteral("nicht gekommen in %1").arg(GermanText::counted(
                                      static_cast<std::int64_t>(f.longestGap.gap), QStringLiteral("Coup"),
                                      QStringLiteral("Coups")))
                                : GermanText::counted(static_cast<std::int64_t>(f.longestGap.gap),
                                                      QStringLiteral("Coup"), QStringLiteral("Coups"));
        longestGap_->setText(QStringLiteral("%1: %2; beim fairen Rad im Mittel %3 Zahlen so lange oder länger, "
                                            "mindestens eine: %4")
                                 .arg(FigureText::numbers(f.longestGap.numbers), gap,
                                      FigureText::decimal(f.longestGap.expectedCount),
                                      FigureText::chance(f.longestGap.pAny)));
        // That some number is missing this long is the rule only where the
        // chance says so.
        const QString missing =
            QStringLiteral("Dass irgendeine der 37 Zahlen %1 oder länger ausbleibt, ")
                .arg(GermanText::counted(static_cast<std::int64_t>(f.longestGap.gap), QStringLiteral("Coup"),
                                         QStringLiteral("Coups")));
        // Exactly 0.5 still takes the second wording. The parentheses let arg() fill whichever one
        // was chosen.
        setSentence(notDue() + QLatin1Char(' ') + missing +
                    (f.longestGap.pAny > 0.5
                         ? QStringLiteral("ist beim fairen Rad die Regel (%1).")
                         : QStringLiteral("kommt beim fairen Rad mit der Chance %1 vor."))
                        .arg(FigureText::chance(f.longestGap.pAny)));
    }
    // The table is already filled by now, so returning early skips only this text.
    if (f.coups == 0) {
        distinct_->setText(QStringLiteral("–"));
        return;
    }
    // The first arg() fills %1 with the count; the second fills %2 to %5 in one pass.
    distinct_->setText(QStringLiteral("%1 in %2 (erwartet %3 ± %4); so wenige oder weniger: %5")
                           .arg(f.distinct.value)
                           .arg(GermanText::counted(static_cast<std::int64_t>(f.coups), QStringLiteral("Coup"),
                                                    QStringLiteral("Coups")),
                                FigureText::decimal(f.distinct.expected), FigureText::decimal(f.distinct.deviation),
                                FigureText::chance(f.distinct.p)));
}

}  // namespace tavolix
