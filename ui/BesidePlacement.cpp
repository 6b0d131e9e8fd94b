// SPDX-License-Identifier: GPL-3.0-or-later
#include "BesidePlacement.h"

#include <algorithm>
#include <optional>

#include <QApplication>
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

QPoint BesidePlacement::position(const QRect& anchor, const QSize& frame, const QRect& available,
                                 const std::vector<QRect>& occupied)
{
    const auto free = [&](const QPoint& at) {
        const QRect spot(at, frame);
        return available.contains(spot)
               && std::none_of(occupied.begin(), occupied.end(), [&](const QRect& r) { return r.intersects(spot); });
    };
    const int top = std::max(std::min(anchor.y(), available.y() + available.height() - frame.height()), available.y());
    const int left = std::max(std::min(anchor.x(), available.x() + available.width() - frame.width()), available.x());
    for (const QPoint& at : {QPoint(anchor.x() + anchor.width() + Gap, top), QPoint(anchor.x() - Gap - frame.width(), top),
                             QPoint(left, anchor.y() + anchor.height() + Gap), QPoint(left, anchor.y() - Gap - frame.height())}) {
        if (free(at)) {
            return at;
        }
    }
    // The free spot nearest to the anchor, on a grid fine enough for a
    // screen (a few thousand spots, each against a few windows).
    constexpr int Step = 16;
    std::optional<QPoint> nearest;
    qint64 best = 0;
    for (int y = available.y(); y + frame.height() <= available.y() + available.height(); y += Step) {
        for (int x = available.x(); x + frame.width() <= available.x() + available.width(); x += Step) {
            if (!free({x, y})) {
                continue;
            }
            const qint64 dx = x - anchor.x();
            const qint64 dy = y - anchor.y();
            if (!nearest || dx * dx + dy * dy < best) {
                nearest = QPoint(x, y);
                best = dx * dx + dy * dy;
            }
        }
    }
    return nearest ? *nearest : position(anchor, frame, available);
}

namespace {

bool clear(const QRect& spot, const QRect& available, const std::vector<QRect>& occupied)
{
    return available.contains(spot)
           && std::none_of(occupied.begin(), occupied.end(), [&](const QRect& r) { return r.intersects(spot); });
}

}  // namespace

QRect BesidePlacement::narrowed(const QRect& anchor, const QSize& frame, const QSize& smallest, const QRect& available,
                                const std::vector<QRect>& occupied)
{
    const int height = std::min(frame.height(), available.height());
    const int top = std::max(std::min(anchor.y(), available.y() + available.height() - height), available.y());
    const int rightColumn = available.x() + available.width() - (anchor.x() + anchor.width() + Gap);
    const int leftColumn = anchor.x() - Gap - available.x();
    QRect best;
    for (const QRect& spot : {QRect(anchor.x() + anchor.width() + Gap, top, std::min(frame.width(), rightColumn), height),
                              QRect(anchor.x() - Gap - std::min(frame.width(), leftColumn), top,
                                    std::min(frame.width(), leftColumn), height)}) {
        if (spot.width() >= smallest.width() && spot.height() >= smallest.height() && spot.width() > best.width()
            && clear(spot, available, occupied)) {
            best = spot;
        }
    }
    return best;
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
    QSize client = window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint();
    const QScreen* screen = mainWindow->screen();
    const QRect available =
        screen != nullptr ? screen->availableGeometry() : QRect(QPoint(0, 0), client.grownBy(frame));
    const QSize room = available.size().shrunkBy(frame);
    if (client.width() > room.width() || client.height() > room.height()) {
        client = client.boundedTo(room).expandedTo(window->minimumSize());
        window->resize(client);
    }
    std::vector<QRect> occupied;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != window && other->isVisible() && !other->isMinimized()) {
            occupied.push_back(other->frameGeometry());
        }
    }
    const QPoint at = position(mainWindow->frameGeometry(), client.grownBy(frame), available, occupied);
    if (!clear(QRect(at, client.grownBy(frame)), available, occupied)) {
        // No room for the whole window: narrower beside the main window
        // rather than over a table.
        const QSize smallest = window->minimumSizeHint().expandedTo(window->minimumSize()).grownBy(frame);
        const QRect spot = narrowed(mainWindow->frameGeometry(), client.grownBy(frame), smallest, available, occupied);
        if (!spot.isEmpty()) {
            window->resize(spot.size().shrunkBy(frame));
            window->move(spot.topLeft());
            return;
        }
    }
    window->move(at);
}

}  // namespace tavolix
