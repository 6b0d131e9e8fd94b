#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QSize>

class QWidget;

namespace tavolix {

// Gives a top-level window its designed outer size and screen position,
// frame and title bar included. The position is that of the frame's top-left
// corner. The frame's thickness is known only once the window manager has
// framed the window; until then a Windows-like frame is assumed, and then
// the window is sized once so that frame and client together are as
// designed, as far as the platform allows: never smaller than the window's
// minimum size. Without a frame (no window manager, the offscreen platform)
// the assumed size stays.
class DesignedGeometry : public QObject {
    Q_OBJECT

public:
    static void apply(QWidget* window, const QSize& outerSize, const QPoint& screenPosition);

    // Left, top (title bar), right and bottom of the frame assumed before the
    // window manager has reported the real one.
    static QMargins assumedFrame() { return {4, 23, 4, 4}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DesignedGeometry(QWidget* window, const QSize& outerSize);

    void resizeFor(const QMargins& frame);

    QWidget* window_;
    QSize outerSize_;
    bool fitted_ = false;
};

}  // namespace tavolix
