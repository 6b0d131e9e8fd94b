// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuestionPlacement.h"

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>

#include "BesidePlacement.h"

namespace tavolix {

QuestionPlacement::QuestionPlacement(QObject* parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

QuestionPlacement::~QuestionPlacement()
{
    qApp->removeEventFilter(this);
}

bool QuestionPlacement::fit(QWidget* window)
{
    const Qt::WindowType type = window->windowType();
    if (!window->isWindow() || (type != Qt::Dialog && type != Qt::Tool && type != Qt::Sheet)
        || window->parentWidget() == nullptr) {
        return false;
    }
    const QWidget* owner = window->parentWidget()->window();
    // The frame a window not yet framed will get: as its owner's.
    const QRect frame = window->isVisible() && window->frameGeometry() != window->geometry()
                            ? window->frameGeometry()
                            : window->geometry().marginsAdded(
                                  QMargins(owner->geometry().left() - owner->frameGeometry().left(),
                                           owner->geometry().top() - owner->frameGeometry().top(),
                                           owner->frameGeometry().right() - owner->geometry().right(),
                                           owner->frameGeometry().bottom() - owner->geometry().bottom()));
    std::vector<QRect> inTheWay = BesidePlacement::keptInSight();
    // A question of a table among several: nothing of another table's (a
    // click there would hide it), and no window they share.
    const QWidget* table = BesidePlacement::tableOf(owner);
    if (table != nullptr && !BesidePlacement::otherTablesWindows(table).empty()) {
        for (const QWidget* other : QApplication::topLevelWidgets()) {
            if (other != window && other->isVisible() && !other->isMinimized()
                && BesidePlacement::tableOf(other) != table) {
                inTheWay.push_back(other->frameGeometry());
            }
        }
    }
    const QScreen* screen = owner->screen();
    const bool onTheScreen = screen == nullptr || screen->availableGeometry().contains(frame);
    if (onTheScreen
        && std::none_of(inTheWay.begin(), inTheWay.end(), [&](const QRect& r) { return r.intersects(frame); })) {
        return false;
    }
    BesidePlacement::place(window, owner);
    return true;
}

bool QuestionPlacement::eventFilter(QObject* watched, QEvent* event)
{
    // Once the window has been shown: a dialog sizes itself and takes its
    // place over its parent only then (QDialog::showEvent()).
    if (event->type() == QEvent::ShowToParent && watched->isWidgetType()) {
        fit(static_cast<QWidget*>(watched));
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tavolix
