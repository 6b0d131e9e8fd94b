// SPDX-License-Identifier: GPL-3.0-or-later
#include "BesidePlacement.h"

#include <algorithm>

#include <QScreen>
#include <QWidget>


namespace tavolix {

QPoint BesidePlacement::position(const QRect& anchor, const QSize& frame, const QRect& available)
{
    // QRect::right() is the last pixel column inside; the edge is one further.
    const int availableRight = available.x() + available.width();
    const int availableBottom = available.y() + available.height();
    int x = anchor.x() + anchor.width() + Gap;
    if (x + frame.width() > availableRight) {
        x = anchor.x() - Gap - frame.width();
        if (x < available.x()) {
            x = availableRight - frame.width();
        }
    }
    // The left edge and the title bar stay on the screen in any case.
    x = std::max(x, available.x());
    const int y = std::max(std::min(anchor.y(), availableBottom - frame.height()), available.y());
    return {x, y};
}

void BesidePlacement::place(QWidget* window, const QWidget* mainWindow)
{
    // The frame the window manager gives the main window (none without a
    // window manager); the new window gets one of the same kind.
    const QMargins frame(mainWindow->geometry().left() - mainWindow->frameGeometry().left(),
                   mainWindow->geometry().top() - mainWindow->frameGeometry().top(),
                   mainWindow->frameGeometry().right() - mainWindow->geometry().right(),
                   mainWindow->frameGeometry().bottom() - mainWindow->geometry().bottom());
    // A window shown for the first time without a size of its own takes its
    // size hint.
    const QSize client = window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint();
    const QSize outer = client.grownBy(frame);
    const QScreen* screen = mainWindow->screen();
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(QPoint(0, 0), outer);
    window->move(position(mainWindow->frameGeometry(), outer, available));
}

}  // namespace tavolix
