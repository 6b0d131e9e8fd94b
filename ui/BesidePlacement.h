// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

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

    // The same, clear of `occupied` (the frames of the program's other
    // windows) where the screen has room for it: right of the anchor, left
    // of it, under it, over it, else the free spot nearest to it; only
    // where no spot is free, as position() above.
    static QPoint position(const QRect& anchor, const QSize& frame, const QRect& available,
                           const std::vector<QRect>& occupied);

    // Where no spot is free for the whole frame: the frame narrowed, down
    // to `smallest`, into the wider of the columns left and right of the
    // anchor that is clear of `occupied` (as high as the frame, within
    // `available`). Empty when neither column is wide enough.
    static QRect narrowed(const QRect& anchor, const QSize& frame, const QSize& smallest, const QRect& available,
                          const std::vector<QRect>& occupied);

    // Moves `window`, a top-level window not yet placed, beside `mainWindow`
    // on the main window's screen, clear of the program's other visible
    // windows where it can, narrowed down to its minimum size where that
    // makes it fit beside; where neither is possible, clear of the other
    // tables' windows, else of every table's main window, and else at least
    // clear of the main window and of every table's entry row and balance.
    // A window larger than the screen's free area is made to fit it first.
    static void place(QWidget* window, const QWidget* mainWindow);

    // The table whose window `window` is or belongs to (its statistics, its
    // questions); null for the windows all tables share.
    static const QWidget* tableOf(const QWidget* window);
    // The frames of the visible windows of every table but `table`, but
    // `except`.
    static std::vector<QRect> otherTablesWindows(const QWidget* table, const QWidget* except = nullptr);
    // Where on the screen the tables' entry rows and balances stand.
    static std::vector<QRect> keptInSight();
};

}  // namespace tavolix
