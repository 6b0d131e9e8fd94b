// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CountPicture.h"

namespace tavolix {

// The wheel with its pockets in wheel order, the zero at the top: an outer
// ring in the pockets' own colours with their numbers, an inner ring
// coloured by each number's count and showing it.
class WheelPicture : public CountPicture {
    Q_OBJECT

public:
    explicit WheelPicture(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {260, 260}; }
    QSize minimumSizeHint() const override { return {180, 180}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }

protected:
    void paintEvent(QPaintEvent* event) override;
    Number numberAt(const QPointF& point) const override;

private:
    QRectF circle() const;
};

}  // namespace tavolix
