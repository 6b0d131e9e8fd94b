#pragma once

#include <QLineEdit>

namespace tavolix {

// A one-line edit field as the player expects it at the table:
// - it selects its whole text whenever it gains the focus other than by a
//   mouse click (Tab, a shortcut, or the program moving the focus there), so
//   that typing replaces the text;
// - Enter (Return or the keypad's Enter) with no Shift, Ctrl or Alt emits
//   confirmed(); with one of them held Enter does nothing, and a held-down
//   Enter confirms once;
// - Ctrl+Z is left to the window, where it takes back the last entry.
class EntryField : public QLineEdit {
    Q_OBJECT

public:
    explicit EntryField(const QString& text, QWidget* parent = nullptr);

Q_SIGNALS:
    void confirmed();

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tavolix
