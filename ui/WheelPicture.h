// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include "stats/SpanFigures.h"

namespace tavolix {

// The wheel with its pockets in wheel order, the zero at the top: an outer
// ring in the pockets' own colours with their numbers, an inner ring
// coloured by each number's count in the span against what a fair wheel
// expects (FigureText::countColour()) and showing that count. A pocket's
// tooltip gives its count and the expected one.
class WheelPicture : public QWidget {
    Q_OBJECT

public:
    explicit WheelPicture(QWidget* parent = nullptr);

    void showFigures(const SpanFigures& figures);

    QSize sizeHint() const override { return {260, 260}; }
    QSize minimumSizeHint() const override { return {180, 180}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The number of the pocket under `point`, or -1.
    Number numberAt(const QPointF& point) const;
    QRectF circle() const;

    std::array<std::size_t, WheelNumbers> counts_{};
    std::size_t coups_ = 0;
};

}  // namespace tavolix
