// SPDX-License-Identifier: GPL-3.0-or-later
#include "MenuKeys.h"

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace tavolix {

namespace {

// A key of `window` alone (not of the other tables' windows, not of a
// window opened beside it).
QAction* windowKey(QWidget* window, const QList<QKeySequence>& keys)
{
    auto* action = new QAction(window);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
    return action;
}

}  // namespace

void MenuKeys::attach(QWidget* window, QMenuBar* bar, QMenu* first, QAction* info)
{
    QAction* menuKey = windowKey(window, {QKeySequence(Qt::ALT | Qt::Key_D), QKeySequence(Qt::Key_F10)});
    menuKey->setObjectName(QStringLiteral("MenuKeys"));
    QObject::connect(menuKey, &QAction::triggered, bar, [bar, first] { open(bar, first); });

    QAction* infoKey = windowKey(window, {QKeySequence(Qt::ALT | Qt::Key_I)});
    infoKey->setObjectName(QStringLiteral("InfoKey"));
    QObject::connect(infoKey, &QAction::triggered, info, [info] {
        if (info->isEnabled()) {
            info->trigger();
        }
    });
}

void MenuKeys::open(QMenuBar* bar, QMenu* menu)
{
    if (!menu->isEnabled() || menu->isVisible()) {
        return;
    }
    bar->setActiveAction(menu->menuAction());
    for (QAction* item : menu->actions()) {
        if (!item->isSeparator() && item->isVisible() && item->isEnabled()) {
            menu->setActiveAction(item);
            break;
        }
    }
}

}  // namespace tavolix
