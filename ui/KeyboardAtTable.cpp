// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeyboardAtTable.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

namespace tavolix {

namespace {
// A system that activates the window anyway does so at once (Wine: within
// about 70 ms of show()); a player who Alt+Tabs to it takes longer.
constexpr qint64 MomentMs = 400;
// A click into the window arrives just after the activation it causes.
constexpr int ClickWaitMs = 150;
}  // namespace

KeyboardAtTable::KeyboardAtTable(QWidget* window) : QObject(window)
{
    window->setAttribute(Qt::WA_ShowWithoutActivating);
#ifdef Q_OS_WIN
    // X11 window managers honour the attribute; Windows programs under Wine
    // do not.
    window->installEventFilter(this);
#endif
}

void KeyboardAtTable::showFrom(QWidget* window, QWidget* table)
{
    auto* watcher = window->findChild<KeyboardAtTable*>(QString(), Qt::FindDirectChildrenOnly);
    if (watcher == nullptr) {
        window->show();
        window->raise();
        return;
    }
    // A system may activate it within show() itself, which takes long for
    // a large window shown the first time; the moment counts from its end.
    watcher->table_ = table;
    watcher->showing_ = true;
    window->show();
    window->raise();
    watcher->showing_ = false;
    watcher->shown_.start();
}

bool KeyboardAtTable::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
        // The player's own choice, also when the click came just after the
        // activation it caused.
        clicked_ = true;
        showing_ = false;
        shown_.invalidate();
        break;
    case QEvent::WindowActivate:
        if (showing_ || (shown_.isValid() && shown_.elapsed() < MomentMs)) {
            showing_ = false;
            shown_.invalidate();
            clicked_ = QGuiApplication::mouseButtons() != Qt::NoButton;
            QTimer::singleShot(ClickWaitMs, this, [this] {
                if (!clicked_ && table_ != nullptr && table_->isVisible()) {
                    table_->activateWindow();
                }
            });
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tavolix
