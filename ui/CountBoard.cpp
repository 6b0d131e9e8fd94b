// SPDX-License-Identifier: GPL-3.0-or-later
#include "CountBoard.h"

#include <algorithm>

#include <QPainter>


namespace tavolix {

namespace {

constexpr int Columns = 12;
constexpr int Rows = 3;

}  // namespace

CountBoard::CountBoard(QWidget* parent)
    : CountPicture(parent)
{
    setObjectName(QStringLiteral("CountBoard"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// One column more than the twelve, for the zero. A cell has room for two lines of text: with a
// font 16 pixels high it is 38, which makes 494 by 114.
QSize CountBoard::sizeHint() const
{
    const int cell = fontMetrics().height() * 2 + 6;
    return {(Columns + 1) * cell, Rows * cell};
}

QSize CountBoard::minimumSizeHint() const
{
    const int cell = fontMetrics().height() * 2;
    return {(Columns + 1) * cell, Rows * cell};
}

// The half-pixel offset and the one pixel taken off the size keep the outer border lines, one
// pixel wide, inside the widget. For 17, column is 16 / 3 = 5 and row is 2 - 16 % 3 = 1: the sixth
// column after the zero, middle row.
QRectF CountBoard::field(Number n) const
{
    const double width = (static_cast<double>(this->width()) - 1) / (Columns + 1);
    const double height = (static_cast<double>(this->height()) - 1) / Rows;
    if (n == 0) {
        return {0.5, 0.5, width, height * Rows};
    }
    // 3, 6, ... 36 in the top row, 1, 4, ... 34 in the bottom one.
    const int column = (n - 1) / Rows;
    const int row = Rows - 1 - (n - 1) % Rows;
    return {0.5 + width * (column + 1), 0.5 + height * row, width, height};
}

// Tries the same rectangles that are painted, so picture and tooltip agree at any size.
// QRectF::contains() counts the edges in, so a point on a shared border goes to the lower number.
Number CountBoard::numberAt(const QPointF& point) const
{
    for (Number n = 0; n <= HighestNumber; ++n) {
        if (field(n).contains(point)) {
            return n;
        }
    }
    return -1;
}

void CountBoard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The count a little smaller than the number, whether the font is set
    // in points or in pixels.
    QFont small = font();
    // pointSizeF() is -1 for a font set in pixels. Then whole pixels are used, 20 becoming 17, and
    // never fewer than 6.
    if (small.pointSizeF() > 0) {
        small.setPointSizeF(small.pointSizeF() * 0.85);
    } else {
        small.setPixelSize(std::max(6, small.pixelSize() * 85 / 100));
    }
    for (Number n = 0; n <= HighestNumber; ++n) {
        const QRectF cell = field(n);
        painter.setPen(QPen(QColor(120, 120, 120), 1));
        painter.setBrush(colour(n));
        painter.drawRect(cell);
        painter.setPen(Qt::black);
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        // The number is centred in the upper half of the field and its count in the lower half,
        // each 2 pixels off the border.
        painter.drawText(cell.adjusted(0, 2, 0, -cell.height() / 2), Qt::AlignCenter, QString::number(n));
        painter.setFont(small);
        painter.drawText(cell.adjusted(0, cell.height() / 2, 0, -2), Qt::AlignCenter, QString::number(count(n)));
    }
}

}  // namespace tavolix
