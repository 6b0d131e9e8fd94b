/*
 * Sizes a window in two steps, because the real frame is unknown before it is on screen. apply()
 * moves it, sizes it for an assumed frame and installs an event filter; the filter waits for an
 * event at which the visible window reports a frame, then sizes it once more and does nothing from
 * then on.
 */
#include "DesignedGeometry.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace tavolix {

DesignedGeometry::DesignedGeometry(QWidget* window, const QSize& outerSize)
    : QObject(window)
    , window_(window)
    , outerSize_(outerSize)
{
}

void DesignedGeometry::apply(QWidget* window, const QSize& outerSize, const QPoint& screenPosition)
{
    // The window is the parent and deletes this object along with itself.
    auto* geometry = new DesignedGeometry(window, outerSize);
    window->move(screenPosition);  // a window's position is that of its frame
    geometry->resizeFor(assumedFrame());
    window->installEventFilter(geometry);
}

void DesignedGeometry::resizeFor(const QMargins& frame)
{
    // An outer size of 800 by 600 with the assumed frame leaves a client area of 792 by 573.
    const QSize client(outerSize_.width() - frame.left() - frame.right(),
                       outerSize_.height() - frame.top() - frame.bottom());
    window_->resize(client.expandedTo(window_->minimumSize()).expandedTo(window_->minimumSizeHint()));
}

bool DesignedGeometry::eventFilter(QObject* watched, QEvent* event)
{
    if (!fitted_ && watched == window_) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate:
            if (QWindow* handle = window_->windowHandle(); handle && handle->isVisible()) {
                const QMargins frame = handle->frameMargins();
                if (!frame.isNull()) {
                    // Set before resizing, because the resize sends a Resize event that comes back
                    // through this filter.
                    fitted_ = true;
                    resizeFor(frame);
                }
            }
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tavolix
