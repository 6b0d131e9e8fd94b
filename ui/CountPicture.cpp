// SPDX-License-Identifier: GPL-3.0-or-later
#include "CountPicture.h"

#include <QHelpEvent>
#include <QToolTip>

#include "FigureText.h"
#include "GermanText.h"

namespace tavolix {

CountPicture::CountPicture(QWidget* parent)
    : QWidget(parent)
{
}

void CountPicture::showFigures(const SpanFigures& figures)
{
    // The counts are copied, so the picture does not depend on the caller's figures afterwards.
    // colour() and the tooltip both read this copy and therefore agree; update() only schedules
    // the repaint.
    counts_ = figures.counts;
    coups_ = figures.coups;
    update();
}

QColor CountPicture::colour(Number n) const
{
    // count() indexes the array unchecked, so n must be 0 to 36; the -1 of numberAt() must not get
    // here. After 370 coups, for example, the count is held against an expected 10.
    return FigureText::countColour(count(n), expected(), coups_);
}

bool CountPicture::event(QEvent* event)
{
    // The base class passes these on to the handlers, paintEvent() among them.
    if (event->type() != QEvent::ToolTip) {
        return QWidget::event(event);
    }
    auto* help = static_cast<QHelpEvent*>(event);
    const Number n = numberAt(help->pos());
    if (n < 0) {
        // The widget's own tooltip, away from the numbers.
        return QWidget::event(event);
    }
    // The three-text arg() fills %2 to %4 in one pass, after %1 has taken the number.
    QToolTip::showText(help->globalPos(),
                       FigureText::tooltip(QStringLiteral("%1: %2 in %3, beim fairen Rad im Mittel %4")
                                               .arg(n)
                                               .arg(GermanText::counted(static_cast<std::int64_t>(count(n)),
                                                                        QStringLiteral("Treffer"),
                                                                        QStringLiteral("Treffer")),
                                                    GermanText::counted(static_cast<std::int64_t>(coups_),
                                                                        QStringLiteral("Coup"), QStringLiteral("Coups")),
                                                    FigureText::decimal(expected())),
                                           QStringLiteral("Erwartet: Coups / 37.")),
                       this);
    // True marks the event as handled, which keeps the widget's own tooltip from replacing this
    // one.
    return true;
}

}  // namespace tavolix
