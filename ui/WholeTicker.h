// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CustomPlot.h"

namespace tavolix {

// Ticks of an axis of whole numbers (coups, pieces, evenings) in the
// windows' charts: only at whole numbers, 1, 2 or 5 times a power of ten
// apart, labelled as German whole numbers with all 64 bits ("1.025"). A
// plain ticker would put ticks between whole numbers on a short range
// ("0; 0,5; 1") and write large balances in exponent form.
class WholeTicker : public QCPAxisTicker {
public:
    // Gives the axis whole-number ticks and labels.
    static void use(QCPAxis* axis);
    // Spans [low, high], widened to the ticks around it.
    static void fit(QCPAxis* axis, double low, double high);
    // The step between ticks for a range of this width: about five steps.
    static double stepFor(double width);

protected:
    double getTickStep(const QCPRange& range) override;
    int getSubTickCount(double tickStep) override;
    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar, int precision) override;

private:
    // The step fit() chose its range by, so that both ends are ticks.
    double step_ = 0;
};

}  // namespace tavolix
