// SPDX-License-Identifier: GPL-3.0-or-later
#include "FigureText.h"

#include <algorithm>
#include <cmath>

#include <QStringList>

#include "GermanText.h"

namespace tavolix {

QString FigureText::decimal(double value, int digits)
{
    return GermanText::locale().toString(value, 'f', digits);
}

QString FigureText::chance(double p)
{
    // Anything below 0.00005 is under 0.005 %, which two decimals would round to nil: 0.00004 is
    // 0.004 %. Exactly 0 skips this branch and reads "0,00 %".
    if (p > 0 && p < 0.00005) {
        return QStringLiteral("< 0,01 %");
    }
    return decimal(100.0 * p) + QStringLiteral(" %");
}

QString FigureText::numbers(const std::vector<Number>& numbers)
{
    QStringList out;
    for (const Number n : numbers) {
        out << QString::number(n);
    }
    return out.isEmpty() ? QStringLiteral("–") : out.join(QStringLiteral(", "));
}

QColor FigureText::countColour(std::size_t count, double expected, std::size_t coups)
{
    // Without coups the division below has no divisor, and an expected count of 0 would make the
    // deviation 0.
    if (coups == 0 || expected <= 0) {
        return {255, 255, 255};
    }
    // A count on a fair wheel is binomial: mean n p, variance n p (1 - p).
    const double p = expected / static_cast<double>(coups);
    const double deviation = std::sqrt(static_cast<double>(coups) * p * (1.0 - p));
    // The result runs from -1 to 1. With 14 hits, 10 expected and 370 coups, the deviation is
    // about 3.12 and z about 0.43, which mixes white to (249, 210, 163).
    const double z = std::clamp((static_cast<double>(count) - expected) / deviation, -3.0, 3.0) / 3.0;
    const QColor far = z < 0 ? QColor(90, 140, 220) : QColor(240, 150, 40);
    const double t = std::abs(z);
    const auto mix = [t](int from, int to) { return static_cast<int>(std::lround(from + t * (to - from))); };
    return {mix(255, far.red()), mix(255, far.green()), mix(255, far.blue())};
}

}  // namespace tavolix
