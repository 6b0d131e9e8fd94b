#pragma once

#include "RaisedPanel.h"

namespace tavolix {

// The board: a raised panel that reports a click on its background, that is
// a left-button press and release on the panel itself and not on one of the
// visible labels it holds (a visible number or the coup counter).
class BoardPanel : public RaisedPanel {
    Q_OBJECT

public:
    BoardPanel(const QString& name, const QRect& geometry, QWidget* parent);

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool onBackground(const QPoint& pos) const;

    bool pressed_ = false;
};

}  // namespace tavolix
