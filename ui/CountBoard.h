// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CountPicture.h"

namespace tavolix {

// The numbers as they stand on the table, the zero at the head and three
// rows of twelve, each field coloured by its count and showing it.
class CountBoard : public CountPicture {
    Q_OBJECT

public:
    explicit CountBoard(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    Number numberAt(const QPointF& point) const override;

private:
    // The field of `n` in the widget as it is now.
    QRectF field(Number n) const;
};

}  // namespace tavolix
