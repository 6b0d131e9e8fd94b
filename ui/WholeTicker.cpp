// SPDX-License-Identifier: GPL-3.0-or-later
#include "WholeTicker.h"

#include <algorithm>
#include <cmath>

#include "GermanText.h"

namespace tavolix {

void WholeTicker::use(QCPAxis* axis)
{
    // Each axis needs a ticker of its own, because fit() stores that axis's step in it.
    axis->setTicker(QSharedPointer<QCPAxisTicker>(new WholeTicker));
    axis->setNumberFormat(QStringLiteral("f"));
    axis->setNumberPrecision(0);
}

double WholeTicker::stepFor(double width)
{
    // About five steps; a step of a whole 1, 2 or 5 times a power of ten.
    const double rough = std::max(1.0, width / 5.0);
    // For a width of 1000, rough is 200 and power 100; factor 1 is too small, factor 2 gives 200.
    // A width of 12 gives 5, and widths up to 5 give 1.
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        step = factor * power;
        if (step >= rough) {
            break;
        }
    }
    return std::max(1.0, std::round(step));
}

void WholeTicker::fit(QCPAxis* axis, double low, double high)
{
    if (!(high > low)) {
        high = low + 1;
    }
    // From 30 to 980 the step is 200 and the axis runs from 0 to 1000.
    const double step = stepFor(high - low);
    const double first = std::floor(low / step) * step;
    const double last = std::max(first + step, std::ceil(high / step) * step);
    if (auto ticker = axis->ticker().dynamicCast<WholeTicker>()) {
        ticker->step_ = step;
    }
    axis->setRange(first, last);
}

double WholeTicker::getTickStep(const QCPRange& range)
{
    // Until fit() has stored a step, it is worked out from the visible range.
    return step_ > 0 ? step_ : stepFor(range.size());
}

int WholeTicker::getSubTickCount(double /*tickStep*/)
{
    return 0;
}

QString WholeTicker::getTickLabel(double tick, const QLocale& /*locale*/, QChar /*formatChar*/, int /*precision*/)
{
    return GermanText::locale().toString(static_cast<qlonglong>(std::llround(tick)));
}

}  // namespace tavolix
