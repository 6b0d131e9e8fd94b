// SPDX-License-Identifier: GPL-3.0-or-later
#include "BesidePlacement.h"

#include <algorithm>
#include <optional>

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include "TForm1.h"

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

// Moves the frame of `window` to `at`. A window made but never framed yet
// (a dialog as it is being shown for the first time) is moved by its client
// area, which stands `frame` further in once the window manager frames it.
void moveFrame(QWidget* window, const QPoint& at, const QMargins& frame)
{
    const bool framed = window->frameGeometry() != window->geometry();
    window->move(window->testAttribute(Qt::WA_WState_Created) && !framed ? at + QPoint(frame.left(), frame.top())
                                                                          : at);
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

const QWidget* BesidePlacement::tableOf(const QWidget* window)
{
    for (const QWidget* w = window; w != nullptr; w = w->parentWidget()) {
        if (const auto* table = qobject_cast<const TForm1*>(w->window())) {
            return table;
        }
        w = w->window();
    }
    return nullptr;
}

std::vector<QRect> BesidePlacement::otherTablesWindows(const QWidget* table, const QWidget* except)
{
    std::vector<QRect> frames;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == except || !other->isVisible() || other->isMinimized()) {
            continue;
        }
        const QWidget* owner = tableOf(other);
        if (owner != nullptr && owner != table) {
            frames.push_back(other->frameGeometry());
        }
    }
    return frames;
}

std::vector<QRect> BesidePlacement::keptInSight()
{
    std::vector<QRect> places;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        const auto* table = qobject_cast<const TForm1*>(other);
        if (table != nullptr && table->isVisible() && !table->isMinimized()) {
            const std::vector<QRect> own = table->keptInSight();
            places.insert(places.end(), own.begin(), own.end());
        }
    }
    return places;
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
    const QRect anchor = mainWindow->frameGeometry();
    // A window laid out by hand (the designed dialogs) keeps its size.
    const QSize smallest =
        (window->layout() != nullptr ? window->minimumSizeHint().expandedTo(window->minimumSize()) : client)
            .grownBy(frame);
    // Clear of every other window of the program; where the screen has no
    // room for that, clear of the windows of every other table; else of
    // every table's main window; else clear of the main window and of every
    // table's entry row and balance, which the player must see while
    // playing. Each whole where it fits, else narrowed beside the
    // main window.
    std::vector<QRect> tables = otherTablesWindows(tableOf(mainWindow), window);
    tables.push_back(anchor);
    std::vector<QRect> mainWindows;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != window && qobject_cast<const TForm1*>(other) != nullptr && other->isVisible()) {
            mainWindows.push_back(other->frameGeometry());
        }
    }
    mainWindows.push_back(anchor);
    std::vector<QRect> inSight = keptInSight();
    inSight.push_back(anchor);
    for (const std::vector<QRect>* avoided : {&occupied, &tables, &mainWindows, &inSight}) {
        const QPoint at = position(anchor, client.grownBy(frame), available, *avoided);
        if (clear(QRect(at, client.grownBy(frame)), available, *avoided)) {
            moveFrame(window, at, frame);
            return;
        }
        const QRect spot = narrowed(anchor, client.grownBy(frame), smallest, available, *avoided);
        if (!spot.isEmpty()) {
            window->resize(spot.size().shrunkBy(frame));
            moveFrame(window, spot.topLeft(), frame);
            return;
        }
    }
    moveFrame(window, position(anchor, client.grownBy(frame), available), frame);
}

}  // namespace tavolix
