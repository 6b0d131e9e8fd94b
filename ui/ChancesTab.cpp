// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChancesTab.h"

#include <QTableWidget>

#include "FigureText.h"

namespace tavolix {

namespace {

// These values are the column indices of table_, so their order has to match the header texts
// passed to addTable() in the constructor. Expected and ExpectedRun share the header "Erwartet";
// their tooltips tell them apart.
enum Column { Name, Hits, Expected, Run, ExpectedRun, RunChance };

// The rows: the six simple chances (in SpanFigures::Chances order), the
// dozens, the columns, the zero.
const QStringList& rowNames()
{
    // Static, so the list is built on the first call and the returned reference stays valid. Its
    // length also sets the number of table rows.
    static const QStringList names{
        QStringLiteral("Rot"),        QStringLiteral("Schwarz"),    QStringLiteral("Gerade"),
        QStringLiteral("Ungerade"),   QStringLiteral("Manque"),     QStringLiteral("Passe"),
        QStringLiteral("1. Dutzend"), QStringLiteral("2. Dutzend"), QStringLiteral("3. Dutzend"),
        QStringLiteral("1. Kolonne"), QStringLiteral("2. Kolonne"), QStringLiteral("3. Kolonne"),
        QStringLiteral("Zero")};
    return names;
}

// Row indices of the first entry of each group in rowNames(). A name inserted or moved there
// shifts them, and figures would then land beside the wrong name.
constexpr int FirstDozen = 6;
constexpr int FirstColumn = 9;
constexpr int ZeroRow = 12;

}  // namespace

ChancesTab::ChancesTab(QWidget* parent)
    : FiguresTab(QStringLiteral("ChancesTab"),
                 QStringLiteral("Eine einfache Chance kommt mit 18/37, ein Dutzend und eine Kolonne mit 12/37, die "
                                "Zero mit 1/37, auch nach einer langen Serie der anderen Seite. Die Zero bricht jede "
                                "Serie."),
                 parent)
{
    table_ = addTable(QStringLiteral("ChanceCounts"),
                      {QStringLiteral("Chance"), QStringLiteral("Treffer"), QStringLiteral("Erwartet"),
                       QStringLiteral("Längste Serie"), QStringLiteral("Erwartet"),
                       QStringLiteral("So lang oder länger")},
                      static_cast<int>(rowNames().size()));
    // The names are written once here; showFigures() fills only the other columns. The text is set
    // before the alignment because item() is dereferenced at once and returns null for a cell that
    // holds no item.
    for (int row = 0; row < rowNames().size(); ++row) {
        setText(table_, row, Name, rowNames()[row]);
        table_->item(row, Name)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    fitColumns(table_);
    // The formula is optional: Hits and Run are plainly counted from the span and pass none.
    const auto tip = [this](int column, const QString& words, const QString& formula = {}) {
        table_->horizontalHeaderItem(column)->setToolTip(FigureText::tooltip(words, formula));
    };
    tip(Hits, QStringLiteral("Die Treffer in der Spanne."));
    tip(Expected, QStringLiteral("Die Treffer, die ein faires Rad im Mittel bringt."),
        QStringLiteral("Coups · 18/37 für eine einfache Chance, Coups · 12/37 für ein Dutzend und eine Kolonne, "
                       "Coups / 37 für die Zero."));
    tip(Run, QStringLiteral("Die längste Folge von Coups in der Spanne, die alle diese Chance trafen; die Zero bricht "
                            "jede Serie."));
    tip(ExpectedRun, QStringLiteral("Wie lang die längste Serie beim fairen Rad bei so vielen Coups im Mittel wird."),
        QStringLiteral("Exakt aus der Rekursion über die laufende Serie, jeder Coup ein Treffer mit 18/37."));
    tip(RunChance, QStringLiteral("Die Chance beim fairen Rad, dass die längste Serie so lang oder länger wird."),
        QStringLiteral("Exakt aus derselben Rekursion."));
}

void ChancesTab::showFigures(const SpanFigures& f)
{
    // Fills the two columns that every row has. The rows of the dozens, the columns and the zero
    // get nothing in the three run columns.
    const auto count = [this](int row, const SpanFigures::Count& c) {
        setNumber(table_, row, Hits, static_cast<qint64>(c.value));
        setText(table_, row, Expected, FigureText::decimal(c.expected));
    };
    // The index into Chances is also the table row, so both orders must agree. A seventh entry
    // would write into row 6, where the dozens begin.
    for (std::size_t c = 0; c < SpanFigures::Chances.size(); ++c) {
        const int row = static_cast<int>(c);
        count(row, f.chances[c]);
        setNumber(table_, row, Run, static_cast<qint64>(f.runs[c].longest));
        setText(table_, row, ExpectedRun, FigureText::decimal(f.runs[c].expected));
        // Without coups there is no run to judge, so a dash stands in place of a chance.
        setText(table_, row, RunChance, f.coups == 0 ? QStringLiteral("–") : FigureText::chance(f.runs[c].p));
    }
    // Both groups have three entries, so one loop serves them: i = 2 writes the third dozen to row
    // 8 and the third column to row 11.
    for (int i = 0; i < 3; ++i) {
        count(FirstDozen + i, f.dozens[static_cast<std::size_t>(i)]);
        count(FirstColumn + i, f.columns[static_cast<std::size_t>(i)]);
    }
    count(ZeroRow, f.zero);
}

}  // namespace tavolix
