// SPDX-License-Identifier: GPL-3.0-or-later
#include "WheelPicture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QPainter>
#include <QPainterPath>

#include "Appearance.h"
#include "permanence/RouletteTable.h"

namespace tavolix {

namespace {

constexpr double Pocket = 360.0 / WheelNumbers;  // degrees
constexpr double Inner = 0.55;                   // the inner ring's inner edge, of the radius
constexpr double Middle = 0.78;                  // where the outer ring begins

// The angle, in Qt's degrees (counter-clockwise from three o'clock), at
// which pocket `index` (clockwise from the zero at the top) begins.
double startAngle(std::size_t index)
{
    // Half a pocket is added so that the zero is centred on the top: with 37 pockets, pocket 0
    // runs from about 94.9 down to 85.1 degrees, where pocket 1 begins.
    return 90.0 + Pocket / 2 - static_cast<double>(index) * Pocket;
}

// The part of a pocket between `inner` and `outer` of the circle's radius.
QPainterPath ring(const QRectF& circle, double outerShare, double inner, double start, double sweep)
{
    const QPointF centre = circle.center();
    const auto square = [&centre](double r) { return QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r); };
    const QRectF outer = square(circle.width() / 2 * outerShare);
    const QRectF in = square(circle.width() / 2 * inner);
    QPainterPath path;
    // The second arcTo() joins the end of the outer arc to the inner one by a straight line and
    // runs back along it; closing the path draws the other straight side.
    path.arcMoveTo(outer, start);
    path.arcTo(outer, start, sweep);
    path.arcTo(in, start + sweep, -sweep);
    path.closeSubpath();
    return path;
}

}  // namespace

WheelPicture::WheelPicture(QWidget* parent)
    : CountPicture(parent)
{
    setObjectName(QStringLiteral("WheelPicture"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QRectF WheelPicture::circle() const
{
    // Leaves 2 pixels on each side for the outline. Painting and numberAt() share this circle, so
    // a hit matches what is drawn. A 300 x 200 widget gives a side of 196 at (52, 2).
    const double side = std::min(width(), height()) - 4.0;
    return {(width() - side) / 2, (height() - side) / 2, side, side};
}

Number WheelPicture::numberAt(const QPointF& point) const
{
    const QRectF c = circle();
    const QPointF d = point - c.center();
    const double radius = std::hypot(d.x(), d.y());
    // Outside the wheel and in the empty hub there is no number.
    if (radius > c.width() / 2 || radius < c.width() / 2 * Inner) {
        return -1;
    }
    // Clockwise from the top, in pockets, the zero's pocket centred on 0.
    double angle = std::atan2(d.x(), -d.y()) * 180.0 / std::numbers::pi + Pocket / 2;
    // atan2 also gives negative angles. Ten degrees left of the top is -10 + 4.9 = -5.1, which
    // becomes 354.9 and so falls in the last pocket, index 36.
    angle = std::fmod(angle + 360.0, 360.0);
    // Rounding in the division could give an index one past the last pocket; the minimum keeps it
    // inside the order.
    const auto index = std::min<std::size_t>(static_cast<std::size_t>(angle / Pocket), WheelNumbers - 1);
    return RouletteWheel::order()[index];
}

void WheelPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF c = circle();
    const double radius = c.width() / 2;
    QFont small = font();
    small.setPointSizeF(std::max(6.0, radius / 14));
    painter.setFont(small);
    const auto label = [&](double atRadius, double angle, const QString& text, const QColor& colour) {
        const double rad = angle * std::numbers::pi / 180.0;
        // Screen y grows downwards while the angle counts counter-clockwise, hence the minus for
        // the sine.
        const QPointF at(c.center().x() + atRadius * std::cos(rad), c.center().y() - atRadius * std::sin(rad));
        painter.setPen(colour);
        painter.drawText(QRectF(at.x() - 14, at.y() - 8, 28, 16), Qt::AlignCenter, text);
    };
    const std::span<const Number, WheelNumbers> order = RouletteWheel::order();
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Number n = order[i];
        const double start = startAngle(i);
        const QColor pocket = n == 0 ? Appearance::Green : RouletteTable::isRed(n) ? Appearance::Red
                                                                                     : Appearance::Black;
        painter.setPen(QPen(QColor(200, 200, 200), 1));
        painter.setBrush(pocket);
        // The sweep is negative because the wheel order runs clockwise and Qt's angles do not.
        painter.drawPath(ring(c, 1.0, Middle, start, -Pocket));
        painter.setPen(QPen(QColor(120, 120, 120), 1));
        painter.setBrush(colour(n));
        painter.drawPath(ring(c, Middle, Inner, start, -Pocket));
        const double centre = start - Pocket / 2;
        // Each text sits halfway across its ring, at 0.89 and 0.665 of the radius.
        label(radius * (1 + Middle) / 2, centre, QString::number(n), Qt::white);
        label(radius * (Middle + Inner) / 2, centre, QString::number(count(n)), Qt::black);
    }
}

}  // namespace tavolix
