// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace tavolix {

// Where a window opens beside the main window (the statistics, the
// simulation): to its right where the screen has room, else to its left,
// and always within the screen's available area. Where neither side has
// room it is pulled in from the right edge, over the main window, and a
// window larger than the screen keeps its title bar and left edge visible.
class BesidePlacement {
public:
    static constexpr int Gap = 8;

    // The top-left corner of the frame of a window whose frame is `frame`
    // large, beside `anchor` (the main window's frame), within `available`.
    static QPoint position(const QRect& anchor, const QSize& frame, const QRect& available);

    // Moves `window`, a top-level window not yet placed, beside `mainWindow`
    // on the main window's screen.
    static void place(QWidget* window, const QWidget* mainWindow);
};

}  // namespace tavolix
