// SPDX-License-Identifier: GPL-3.0-or-later
#include "PermanenceSheet.h"

#include <algorithm>
#include <cmath>

#include <QBuffer>
#include <QDateTime>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include "Appearance.h"
#include "FigureText.h"
#include "GermanText.h"
#include "JournalMessage.h"
#include "permanence/RouletteTable.h"
#include "stats/SpanFigures.h"

namespace tavolix {

namespace {

// print() gives this margin to the page layout for all four sides, so the width and height read
// there already exclude it: A4 portrait leaves 210 - 2 * 15 = 180 mm across.
constexpr double MarginMm = 15;
constexpr int Blocks = 3;      // columns of coups across the page, fewer where the figures need it
constexpr double GapMm = 5;    // between them
constexpr double RowFactor = 1.45;  // row height / font height

// Where each field of a coup stands in its block: from, to (share of the
// block's width), right-aligned or not.
struct Field {
    const char* title;
    double from;
    double to;
    bool right;
};
// The order here is a contract: texts in paintCoup(), values in columns() and the six entries of
// Columns::fields use the same index, and index 1 is the number, painted bold and in colour. The
// shares leave 0.22 to 0.25 empty, so that the left-aligned chances do not touch the right-aligned
// number.
constexpr Field Fields[] = {
    {"Coup", 0.00, 0.11, true},   {"Zahl", 0.11, 0.22, true},    {"Chancen", 0.25, 0.45, false},
    {"Satz", 0.45, 0.56, true},   {"Gewinn", 0.56, 0.77, true},  {"Saldo", 0.77, 1.00, true},
};

// The result is in the computer's local time zone, so the same evening can show another hour on a
// computer set to a different zone.
QString dayAndTime(std::int64_t ms, const char* format)
{
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QString::fromLatin1(format));
}

QString chanceMarks(Number n)
{
    // Zero belongs to none of the simple chances. It has to leave before mark(), which knows only
    // two outcomes and would give it one letter of each pair. Any other number gets three letters:
    // 1, being red, odd and low, gives "R U M".
    if (n == 0) {
        return QStringLiteral("–");
    }
    using Chance = SpanFigures::Chance;
    const auto mark = [n](Chance yes, const char* one, const char* other) {
        return QString::fromLatin1(SpanFigures::contains(yes, n) ? one : other);
    };
    return mark(Chance::Red, "R", "S") + QLatin1Char(' ') + mark(Chance::Even, "G", "U") + QLatin1Char(' ') +
           mark(Chance::Manque, "M", "P");
}

QString limitsText(const EveningLimits& limits)
{
    QStringList parts;
    // Each test asks whether a limit was set, not how large it is. Limits that are not set are
    // left out, and with none set the text is "keine" rather than an empty one.
    if (limits.lossLimit) {
        parts << QStringLiteral("Verlustgrenze %1").arg(GermanText::whole(*limits.lossLimit));
    }
    if (limits.winTarget) {
        parts << QStringLiteral("Gewinnziel %1").arg(GermanText::whole(*limits.winTarget));
    }
    if (limits.coupLimit) {
        parts << GermanText::counted(*limits.coupLimit, QStringLiteral("Coup"), QStringLiteral("Coups"));
    }
    return parts.isEmpty() ? QStringLiteral("keine") : parts.join(QStringLiteral(", "));
}

QFont sheetFont(double points, bool bold = false, bool italic = false)
{
    // Outline fonts every system has: the window's bitmap font would print
    // coarsely.
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    // Points, not pixels, keep the printed size the same whatever the device's resolution.
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// The widest of `texts` in `font` on `device`.
double widest(const QFont& font, QPaintDevice* device, const QStringList& texts)
{
    // Measured for the device that will be painted on, so the widths come out in the same units as
    // the coordinates in print(). Metrics made for the screen would not match a 300 dpi page.
    const QFontMetricsF metrics(font, device);
    double width = 0;
    for (const QString& text : texts) {
        width = std::max(width, metrics.horizontalAdvance(text));
    }
    return width;
}

}  // namespace

PermanenceSheet::PermanenceSheet(EveningSheet sheet) : sheet_(std::move(sheet)) {}

QString PermanenceSheet::title() const
{
    const EveningInfo& info = sheet_.info;
    // For an imported evening startedAtMs is the moment of the import, as headerLines() prints it,
    // so the title names the place and day of play instead, skipping whichever of the three is
    // empty.
    if (info.imported) {
        QStringList place;
        for (const std::string* part : {&info.casino, &info.casinoTable, &info.playedOn}) {
            if (!part->empty()) {
                place << QString::fromStdString(*part);
            }
        }
        return place.isEmpty() ? QStringLiteral("Importierte Permanenz") : place.join(QStringLiteral(", "));
    }
    return QStringLiteral("Abend vom %1").arg(dayAndTime(info.startedAtMs, "dd.MM.yyyy, HH:mm"));
}

QStringList PermanenceSheet::headerLines() const
{
    const EveningInfo& info = sheet_.info;
    QString when = title();
    if (info.imported) {
        when += QStringLiteral(" (importiert am %1)").arg(dayAndTime(info.startedAtMs, "dd.MM.yyyy"));
        if (sheet_.running) {
            when += QStringLiteral(", läuft");
        }
    } else if (info.endedAtMs) {
        when += QStringLiteral(" bis %1").arg(dayAndTime(*info.endedAtMs, "dd.MM.yyyy, HH:mm"));
    } else {
        // Without an end time the evening is either still being played or was left without being
        // ended; only the running flag tells the two apart.
        when += sheet_.running ? QStringLiteral(", läuft") : QStringLiteral(", nicht beendet");
    }
    QStringList details;
    if (!info.imported) {
        details << QStringLiteral("Tisch %1").arg(GermanText::whole(info.table));
    }
    details << GermanText::counted(static_cast<std::int64_t>(sheet_.coups.size()), QStringLiteral("Coup"),
                                   QStringLiteral("Coups"))
            << QStringLiteral("Anfangssaldo %1").arg(GermanText::whole(sheet_.startBalance))
            << QStringLiteral("Limits: %1").arg(limitsText(info.limits));
    // Exactly three lines: print() reserves room for the title and two header lines, so a fourth
    // would run into the rule and the columns' titles.
    return {QStringLiteral("Tavolix – Permanenz"), when, details.join(QStringLiteral(" · "))};
}

QString PermanenceSheet::figuresLine() const
{
    return QStringLiteral("Gesetzt: %1 Stücke · Ergebnis: %2 · ein fairer Kessel gibt im Mittel %3 (Gesetzt / 37)")
        .arg(GermanText::whole(sheet_.figures.piecesStaked), GermanText::signedWhole(sheet_.figures.net),
             FigureText::decimal(sheet_.fairResult()));
}

// Turns the evening into the rows that print() spreads over blocks and pages, a mark taking up a
// row just as a coup does. Three coups with a reset and a new start balance before the second give
// five rows: 1, reset, balance, 2, 3.
std::vector<PermanenceSheet::Line> PermanenceSheet::lines() const
{
    std::vector<Line> lines;
    lines.reserve(sheet_.coups.size() + 8);
    const auto marks = [&lines](bool reset, const std::optional<std::int32_t>& startBalance) {
        if (reset) {
            lines.push_back({0, QStringLiteral("— Reset —")});
        }
        if (startBalance) {
            lines.push_back({0, QStringLiteral("— Anfangssaldo %1 —").arg(GermanText::whole(*startBalance))});
        }
    };
    for (std::size_t i = 0; i < sheet_.coups.size(); ++i) {
        marks(sheet_.coups[i].resetBefore, sheet_.coups[i].startBalanceBefore);
        lines.push_back({static_cast<int>(i + 1), {}});
    }
    // Marks set after the last coup have no coup to stand before, so they come from fields of
    // their own. In an evening without coups they can be the only rows.
    marks(sheet_.resetAtEnd, sheet_.startBalanceAtEnd);
    return lines;
}

// Expects the body font and a black pen on the painter and leaves both as they were, since the
// next field and the next row rely on them.
void PermanenceSheet::paintCoup(QPainter& painter, const QRectF& cell, const Columns& columns,
                                const EveningSheet::Coup& coup, int index) const
{
    const GameSession::Coup& played = coup.played;
    const QString texts[] = {GermanText::whole(index),       QString::number(played.number),
                             chanceMarks(played.number),     GermanText::whole(played.stake),
                             GermanText::whole(played.win),  GermanText::whole(played.balance)};
    const QFont plain = painter.font();
    for (std::size_t f = 0; f < std::size(Fields); ++f) {
        const Field& field = Fields[f];
        const QRectF place(cell.left() + columns.fields[f].left, cell.top(), columns.fields[f].width, cell.height());
        const bool number = f == 1;
        if (number) {
            QFont bold = plain;
            bold.setBold(true);
            painter.setFont(bold);
            // Zero is asked for first because the test for red has only two outcomes and would
            // paint it red or black.
            painter.setPen(played.number == 0 ? Appearance::Green
                                              : RouletteTable::isRed(played.number) ? Appearance::Red : Appearance::Black);
        }
        painter.drawText(place, Qt::AlignVCenter | (field.right ? Qt::AlignRight : Qt::AlignLeft), texts[f]);
        if (number) {
            painter.setFont(plain);
            painter.setPen(Appearance::Black);
        }
    }
}

PermanenceSheet::Columns PermanenceSheet::columns(QPaintDevice* device, const QFont& head, const QFont& body,
                                                  double width, double gap) const
{
    // The widest text of each field: its title, and the longest of its
    // values (the figures are as wide as their digits, dots and sign).
    std::int64_t least[3] = {0, 0, 0};
    std::int64_t most[3] = {0, 0, 0};
    for (const EveningSheet::Coup& coup : sheet_.coups) {
        const std::int64_t values[3] = {coup.played.stake, coup.played.win, coup.played.balance};
        for (int i = 0; i < 3; ++i) {
            // Both ends start at 0 and both are measured later, because the smaller value can be
            // the wider text: -500 needs more room than 20.
            least[i] = std::min(least[i], values[i]);
            most[i] = std::max(most[i], values[i]);
        }
    }
    // paintCoup() draws the number in bold, so it is measured in bold as well; the plain font
    // could come out too narrow.
    QFont bold = body;
    bold.setBold(true);
    QStringList numbers;
    QStringList chances;
    // All numbers are measured, not just those that came, so these two widths do not depend on the
    // evening.
    for (Number n = 0; n <= HighestNumber; ++n) {
        numbers << QString::number(n);
        chances << chanceMarks(n);
    }
    const auto figures = [&](int i) { return QStringList{GermanText::whole(least[i]), GermanText::whole(most[i])}; };
    const double values[std::size(Fields)] = {
        widest(body, device, {GermanText::whole(static_cast<std::int64_t>(sheet_.coups.size()))}),
        widest(bold, device, numbers), widest(body, device, chances), widest(body, device, figures(0)),
        widest(body, device, figures(1)), widest(body, device, figures(2))};
    double needed[std::size(Fields)];
    for (std::size_t f = 0; f < std::size(Fields); ++f) {
        // A field must hold its title as well as its values, and the title is set in a different
        // font, so the wider of the two counts.
        needed[f] = std::max(values[f], widest(head, device, {QString::fromLatin1(Fields[f].title)}));
    }

    Columns columns;
    for (int blocks = Blocks; blocks >= 1; --blocks) {
        columns.blocks = blocks;
        // On a page 180 mm wide with gaps of 5 mm, three blocks get (180 - 10) / 3 = 56.7 mm each,
        // two get 87.5 mm, and one gets the full 180 mm.
        columns.blockWidth = (width - (blocks - 1) * gap) / blocks;
        // As designed while every text fits its share of the block.
        bool designedFits = true;
        double total = 0;
        for (std::size_t f = 0; f < std::size(Fields); ++f) {
            const double share = (Fields[f].to - Fields[f].from) * columns.blockWidth;
            // One field too wide for its share is enough to give up the designed layout for this
            // number of blocks. At 56.7 mm the balance has 0.23 of the block, about 13 mm.
            designedFits = designedFits && needed[f] <= share;
            total += needed[f];
        }
        if (designedFits) {
            for (std::size_t f = 0; f < std::size(Fields); ++f) {
                columns.fields[f] = {Fields[f].from * columns.blockWidth,
                                     (Fields[f].to - Fields[f].from) * columns.blockWidth};
            }
            return columns;
        }
        // Else each field as wide as its widest text, with a space before
        // it, and what is left over shared out as designed.
        const double space = QFontMetricsF(body, device).horizontalAdvance(QStringLiteral("00"));
        // Six fields have five spaces between them. A negative result means the texts do not fit
        // this many blocks, and the loop tries one fewer.
        const double spare = columns.blockWidth - total - space * static_cast<double>(std::size(Fields) - 1);
        // A single block is accepted even when the texts are too wide for it, as there is no wider
        // layout to fall back on. The spare room then counts as 0, and the fields keep the width
        // of their texts.
        if (spare >= 0 || blocks == 1) {
            double left = 0;
            for (std::size_t f = 0; f < std::size(Fields); ++f) {
                // The shares add up to 0.97, so handing out the spare room this way cannot push
                // the last field past the block. Of 10 mm to spare the balance gets 2.3 mm.
                const double fieldWidth = needed[f] + std::max(spare, 0.0) * (Fields[f].to - Fields[f].from);
                if (f > 0) {
                    left += space;
                }
                columns.fields[f] = {left, fieldWidth};
                left += fieldWidth;
            }
            return columns;
        }
    }
    return columns;
}

bool PermanenceSheet::print(QPagedPaintDevice& device) const
{
    // Set before painting begins and before the device's width and height are read, since the
    // whole layout below is worked out from them.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    // Device units per millimetre: about 11.8 at 300 dpi. It serves horizontal distances too, such
    // as the gap between blocks.
    const double mm = device.logicalDpiY() / 25.4;
    const double width = device.width();
    const double height = device.height();

    const QStringList header = headerLines();
    const QFont titleFont = sheetFont(13, true);
    const QFont headerFont = sheetFont(9);
    const QFont headFont = sheetFont(7, true);
    const QFont bodyFont = sheetFont(8);
    const QFont markFont = sheetFont(7.5, false, true);
    painter.setFont(titleFont);
    const double titleHeight = painter.fontMetrics().height() * 1.3;
    painter.setFont(headerFont);
    const double headerLine = painter.fontMetrics().height() * 1.3;
    painter.setFont(bodyFont);
    const double row = painter.fontMetrics().height() * RowFactor;

    // The 3 mm hold the rule under the header, drawn halfway at 1.5 mm above the columns' titles;
    // the last row is for those titles, which stand just above bodyTop.
    const double bodyTop = titleHeight + 2 * headerLine + 3 * mm + row;  // with the columns' titles
    const double footerTop = height - 2 * headerLine;
    // At least one row, however small the page: perPage is divided by below and must not be 0.
    const int rows = std::max(1, static_cast<int>((footerTop - 2 * mm - bodyTop) / row));
    const Columns columns = this->columns(&device, headFont, bodyFont, width, GapMm * mm);
    const int blocks = columns.blocks;
    const double blockWidth = columns.blockWidth;

    const std::vector<Line> lines = this->lines();
    const std::size_t perPage = static_cast<std::size_t>(rows) * static_cast<std::size_t>(blocks);
    // Rounded up, so a started page counts: with 3 blocks of 50 rows, 150 lines fill one page and
    // 151 need two. An evening without lines still gets one page.
    const int pages = std::max(1, static_cast<int>((lines.size() + perPage - 1) / perPage));

    for (int page = 0; page < pages; ++page) {
        // Beginning to paint has already opened the first page, so only later ones are asked for;
        // asking on the first pass would leave a blank sheet in front.
        if (page > 0 && !device.newPage()) {
            return false;
        }
        painter.setPen(Appearance::Black);
        painter.setFont(titleFont);
        painter.drawText(QRectF(0, 0, width, titleHeight), Qt::AlignLeft | Qt::AlignVCenter, header[0]);
        painter.setFont(headerFont);
        for (int i = 1; i < header.size(); ++i) {
            painter.drawText(QRectF(0, titleHeight + (i - 1) * headerLine, width, headerLine),
                             Qt::AlignLeft | Qt::AlignVCenter, header[i]);
        }
        painter.drawLine(QPointF(0, bodyTop - row - 1.5 * mm), QPointF(width, bodyTop - row - 1.5 * mm));

        const std::size_t first = static_cast<std::size_t>(page) * perPage;
        for (int block = 0; block < blocks; ++block) {
            const double left = block * (blockWidth + GapMm * mm);
            // Rows run down a block before going on to the next. With 3 blocks of 50 rows, the
            // third block of the second page starts at index 150 + 100 = 250, the 251st line.
            const std::size_t from = first + static_cast<std::size_t>(block) * static_cast<std::size_t>(rows);
            // Blocks with nothing to show get no titles either. The first block of the first page
            // is drawn regardless, so that an empty evening shows its titles and "Keine Coups.".
            if (from >= lines.size() && !(page == 0 && block == 0)) {
                break;
            }
            painter.setFont(headFont);
            for (std::size_t f = 0; f < std::size(Fields); ++f) {
                painter.drawText(QRectF(left + columns.fields[f].left, bodyTop - row, columns.fields[f].width, row),
                                 Qt::AlignVCenter | (Fields[f].right ? Qt::AlignRight : Qt::AlignLeft),
                                 QString::fromLatin1(Fields[f].title));
            }
            painter.setFont(bodyFont);
            if (lines.empty()) {
                painter.drawText(QRectF(left, bodyTop, width, row), Qt::AlignLeft | Qt::AlignVCenter,
                                 QStringLiteral("Keine Coups."));
            }
            for (int r = 0; r < rows && from + static_cast<std::size_t>(r) < lines.size(); ++r) {
                const Line& line = lines[from + static_cast<std::size_t>(r)];
                const QRectF cell(left, bodyTop + r * row, blockWidth, row);
                if (line.coup > 0) {
                    // Coups count from 1 in a line and from 0 in the sheet, hence the subtraction;
                    // the printed number stays the one counted from 1.
                    paintCoup(painter, cell, columns, sheet_.coups[static_cast<std::size_t>(line.coup - 1)], line.coup);
                } else {
                    painter.setFont(markFont);
                    // The grey has to go down before the text, which it would otherwise cover. The
                    // body font is set again afterwards because paintCoup() takes whatever font it
                    // finds.
                    painter.fillRect(cell, QColor(235, 235, 235));
                    painter.drawText(cell, Qt::AlignCenter, line.mark);
                    painter.setFont(bodyFont);
                }
            }
        }

        painter.setFont(headerFont);
        painter.drawLine(QPointF(0, footerTop - 1 * mm), QPointF(width, footerTop - 1 * mm));
        // The figures are those of the whole evening and are repeated on every page; they are not
        // subtotals of the page.
        painter.drawText(QRectF(0, footerTop, width, headerLine), Qt::AlignLeft | Qt::AlignVCenter, figuresLine());
        painter.drawText(QRectF(0, footerTop + headerLine, width, headerLine), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("Seite %1 von %2").arg(page + 1).arg(pages));
    }
    return painter.end();
}

QString PermanenceSheet::writePdf(const QString& path) const
{
    // Whole in memory first, then written as every file the program saves
    // (a failure leaves the old file as it was, and says why in German).
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    // Kept outside the inner scope, which ends the writer's life before the buffer it writes to is
    // read.
    bool painted = false;
    {
        QPdfWriter writer(&pdf);
        writer.setTitle(title());
        writer.setCreator(QStringLiteral("Tavolix"));
        // Must come before print(), which derives every distance from the device's resolution.
        // Text and spacing are given in points and millimetres, so another value would change the
        // fineness, not the layout.
        writer.setResolution(300);
        painted = print(writer);
    }
    if (!painted) {
        return QStringLiteral("Das Blatt lässt sich nicht zeichnen");
    }
    // The view only borrows the buffer's bytes, so pdf has to outlive this call and must not be
    // written to meanwhile.
    return JournalMessage::writeChosenFile(path, std::string_view(pdf.data().constData(),
                                                                  static_cast<std::size_t>(pdf.data().size())));
}

}  // namespace tavolix
