#pragma once

#include <QDialog>

namespace tavolix {

// The common ground of the program's dialogs: created once and hidden, not
// destroyed, between openings; shown modal at a fixed screen position with
// an ordinary resizable frame; no default and no cancel button, so Escape
// does nothing and Enter presses only the focused button. The close box
// closes the dialog and nothing else.
class ModalDialog : public QDialog {
    Q_OBJECT

public:
    // `outerSize` and `screenPosition` are those of the whole window, frame
    // and title bar included.
    ModalDialog(const QString& name, const QString& caption, const QSize& outerSize,
                const QPoint& screenPosition, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tavolix
