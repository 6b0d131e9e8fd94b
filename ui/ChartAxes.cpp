// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartAxes.h"

#include <QChart>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

#include "GermanText.h"

namespace tavolix {

void ChartAxes::labelWhole(QChart* chart)
{
    // With localized numbers, Qt Charts writes a label of the form "%.0d"
    // (its only form of a whole number then) with QLocale::toString(qint64):
    // all 64 bits, grouped as "1.025".
    chart->setLocale(GermanText::locale());
    chart->setLocalizeNumbers(true);
    for (QAbstractAxis* axis : chart->axes()) {
        if (auto* value = qobject_cast<QValueAxis*>(axis)) {
            value->setLabelFormat(QStringLiteral("%.0d"));
        }
    }
}

void ChartAxes::fitWhole(QValueAxis* axis, double low, double high)
{
    if (!(high > low)) {
        high = low + 1;
    }
    // About five steps; a step of a whole 1, 2 or 5 times a power of ten.
    const double rough = std::max(1.0, (high - low) / 5.0);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        step = factor * power;
        if (step >= rough) {
            break;
        }
    }
    step = std::max(1.0, std::round(step));
    const double first = std::floor(low / step) * step;
    const double last = std::max(first + step, std::ceil(high / step) * step);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
    axis->setRange(first, last);
}

}  // namespace tavolix
