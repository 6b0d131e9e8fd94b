// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuitSignals.h"

#include <QCoreApplication>

namespace tavolix {

QuitSignals::QuitSignals(QObject* parent) : QObject(parent)
{
    watch();
}

QuitSignals::~QuitSignals()
{
    unwatch();
}

void QuitSignals::received()
{
    if (arrived_) {
        return;
    }
    arrived_ = true;
    Q_EMIT ending();
    // exit(), not quit(): quit() does nothing before the main loop runs, and
    // in it first closes the windows, which may ask the player. exit() ends
    // every running event loop, a question's too, and makes any later one
    // return at once.
    QCoreApplication::exit(0);
}

}  // namespace tavolix
