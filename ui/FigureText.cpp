// SPDX-License-Identifier: GPL-3.0-or-later
#include "FigureText.h"

#include <algorithm>
#include <cmath>

#include <QStringList>

#include "GermanText.h"
#include "stats/FairWheel.h"

namespace tavolix {

namespace {

// The smallest chance that two decimals in per cent show as more than 0.
constexpr double SmallestPercent = 0.00005;

}  // namespace

QString FigureText::decimal(double value, int digits)
{
    return GermanText::locale().toString(value, 'f', digits);
}

QString FigureText::chance(double p, bool below)
{
    below = below || FairWheel::belowRange(p);
    // A chance of 0.00004 is 0.004 per cent and would round to \"0,00 %\", so it goes on to the
    // odds, \"1 : 25.000\". One of 0.1096 is written here as \"10,96 %\".
    if (!below && !(p > 0 && p < SmallestPercent)) {
        return decimal(100.0 * p) + QStringLiteral(" %");
    }
    const double odds = 1.0 / p;
    const int exponent = static_cast<int>(std::floor(std::log10(odds)));
    QString text;
    if (exponent < 6) {
        // Rounds to three significant digits: odds of 62,112 have exponent 4, so the step is 100,
        // and 621.12 steps become 621, written as 62.100.
        const double step = std::pow(10.0, exponent - 2);
        text = GermanText::whole(std::llround(std::round(odds / step) * step));
    } else {
        // d,dd · 10ⁿ, the mantissa rounded first (9,996 is 10,0).
        int power = exponent;
        double mantissa = std::round(odds / std::pow(10.0, power) * 100.0) / 100.0;
        // Odds of 9,996,000 round to a mantissa of 10.0 at power 6, which would read \"10,00 ·
        // 10⁶\"; shifted by one it is \"1,00 · 10⁷\".
        if (mantissa >= 10.0) {
            mantissa /= 10.0;
            ++power;
        }
        static const QString superscripts = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");
        QString digits;
        for (const QChar digit : QString::number(power)) {
            // The position of a sign in `superscripts` is its digit's value. The power is at least
            // 6 here, so no minus sign can turn up.
            digits += superscripts[digit.digitValue()];
        }
        text = decimal(mantissa) + QStringLiteral(" · 10") + digits;
    }
    return (below ? QStringLiteral("< 1 : ") : QStringLiteral("1 : ")) + text;
}

QString FigureText::tooltip(const QString& words, const QString& formula)
{
    // Line by line as written, each broken before the word that would
    // pass the width.
    const auto wrapped = [](const QString& paragraph) {
        QStringList lines;
        for (const QString& given : paragraph.split(QLatin1Char('\n'))) {
            QString line;
            for (const QString& word : given.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                // The 1 is the space that would join the word. A word longer than the width isn't
                // cut but gets a line of its own, and an empty line is never put before it.
                if (!line.isEmpty() && line.size() + 1 + word.size() > TooltipWidth) {
                    lines << line;
                    line.clear();
                }
                line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
            }
            lines << line;
        }
        return lines.join(QLatin1Char('\n'));
    };
    QStringList paragraphs;
    for (const QString& text : {words, formula}) {
        if (!text.isEmpty()) {
            paragraphs << wrapped(text);
        }
    }
    return paragraphs.join(QStringLiteral("\n\n"));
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
    // Without coups or an expectation there is no deviation to divide by, so the cell stays white.
    if (coups == 0 || expected <= 0) {
        return {255, 255, 255};
    }
    // A count on a fair wheel is binomial: mean n p, variance n p (1 - p).
    const double p = expected / static_cast<double>(coups);
    const double deviation = std::sqrt(static_cast<double>(coups) * p * (1.0 - p));
    // Scaled to -1 to 1, where 1 is three deviations or more. With 16 hits in 370 coups, 10
    // expected, the deviation is about 3.12 and z about 0.64, so the colour lies 64 per cent of
    // the way from white to orange: (245, 188, 117).
    const double z = std::clamp((static_cast<double>(count) - expected) / deviation, -3.0, 3.0) / 3.0;
    const QColor far = z < 0 ? QColor(90, 140, 220) : QColor(240, 150, 40);
    const double t = std::abs(z);
    const auto mix = [t](int from, int to) { return static_cast<int>(std::lround(from + t * (to - from))); };
    return {mix(255, far.red()), mix(255, far.green()), mix(255, far.blue())};
}

}  // namespace tavolix
