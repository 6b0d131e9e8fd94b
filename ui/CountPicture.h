// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include "stats/SpanFigures.h"

namespace tavolix {

// A picture of the 37 numbers, each coloured by its count in the span
// against what a fair wheel expects (FigureText::countColour()): the board
// (CountBoard) or the wheel (WheelPicture). The tooltip of a number gives
// its count and the expected one.
class CountPicture : public QWidget {
    Q_OBJECT

public:
    explicit CountPicture(QWidget* parent = nullptr);

    void showFigures(const SpanFigures& figures);

protected:
    bool event(QEvent* event) override;
    // The number drawn at `point`, or -1.
    virtual Number numberAt(const QPointF& point) const = 0;

    std::size_t count(Number n) const { return counts_[static_cast<std::size_t>(n)]; }
    std::size_t coups() const { return coups_; }
    double expected() const { return static_cast<double>(coups_) / WheelNumbers; }
    QColor colour(Number n) const;

private:
    std::array<std::size_t, WheelNumbers> counts_{};
    std::size_t coups_ = 0;
};

}  // namespace tavolix
