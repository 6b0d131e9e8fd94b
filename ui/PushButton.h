#pragma once

#include <QPushButton>

namespace tavolix {

// A push button that Enter presses while it has the focus, with no Shift,
// Ctrl or Alt held, in a main window as in a dialog. It is never a dialog's
// default button: Enter elsewhere in a dialog does not reach it.
class PushButton : public QPushButton {
    Q_OBJECT

public:
    explicit PushButton(const QString& text, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tavolix
