// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QWidget;

namespace tavolix {

// Keeps the keyboard at the table while a window opens beside it (the
// statistics, the simulation): the next number typed still goes into the
// entry field. Qt asks the system to show such a window without activating
// it; some window systems (Windows programs under Wine, for one) activate it
// all the same once it is on the screen. A window that becomes active on
// its own within a moment of being shown, without a click into it, gives
// the keyboard back to the table; a click into it activates it as usual.
class KeyboardAtTable : public QObject {
    Q_OBJECT

public:
    // Watches `window` (and lives as long as it).
    explicit KeyboardAtTable(QWidget* window);

    // Shows and raises `window`, watched, from `table`'s menu.
    static void showFrom(QWidget* window, QWidget* table);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> table_;
    bool showing_ = false;
    bool clicked_ = false;
    QElapsedTimer shown_;
};

}  // namespace tavolix
