/*
 * Builds a bare raised frame entirely in its constructor; the background is filled explicitly,
 * since a child widget otherwise lets its parent show through.
 */
#include "RaisedPanel.h"

namespace tavolix {

RaisedPanel::RaisedPanel(const QString& name, const QRect& geometry, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(name);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(geometry);
}

}  // namespace tavolix
