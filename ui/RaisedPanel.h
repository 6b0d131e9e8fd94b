#pragma once

#include <QFrame>

namespace tavolix {

// A panel: no caption, a single raised bevel, the face colour as background;
// it takes no focus. Its children are placed at fixed pixel positions.
class RaisedPanel : public QFrame {
    Q_OBJECT

public:
    RaisedPanel(const QString& name, const QRect& geometry, QWidget* parent);
};

}  // namespace tavolix
