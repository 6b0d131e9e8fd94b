// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include "stats/SpanFigures.h"

namespace tavolix {

// The numbers as they stand on the table, the zero at the head and three
// rows of twelve, each field coloured by its count in the span against what
// a fair wheel expects (FigureText::countColour()) and showing that count.
// A field's tooltip gives its count and the expected one.
class CountBoard : public QWidget {
    Q_OBJECT

public:
    explicit CountBoard(QWidget* parent = nullptr);

    void showFigures(const SpanFigures& figures);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The field of `n` in the widget as it is now.
    QRectF field(Number n) const;
    // The number whose field holds `point`, or -1.
    Number numberAt(const QPointF& point) const;

    std::array<std::size_t, WheelNumbers> counts_{};
    std::size_t coups_ = 0;
};

}  // namespace tavolix
