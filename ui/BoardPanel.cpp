#include "BoardPanel.h"

#include <QMouseEvent>

namespace tavolix {

BoardPanel::BoardPanel(const QString& name, const QRect& geometry, QWidget* parent)
    : RaisedPanel(name, geometry, parent)
{
}

bool BoardPanel::onBackground(const QPoint& pos) const
{
    // Labels pass mouse events on to their parent; a press on a visible label
    // is not a press on the board. Hidden labels are not found here.
    return rect().contains(pos) && childAt(pos) == nullptr;
}

void BoardPanel::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton && onBackground(event->position().toPoint());
    event->accept();
}

void BoardPanel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        pressed_ = false;
    }
    event->accept();
    if (click) {
        Q_EMIT clicked();
    }
}

}  // namespace tavolix
