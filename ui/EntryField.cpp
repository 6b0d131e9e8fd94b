#include "EntryField.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace tavolix {

EntryField::EntryField(const QString& text, QWidget* parent)
    : QLineEdit(text, parent)
{
}

bool EntryField::event(QEvent* event)
{
    // A line edit claims Ctrl+Z for undoing its own typing; here it belongs
    // to the window's "take back the last entry".
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Undo)) {
        event->ignore();
        return true;
    }
    return QLineEdit::event(event);
}

void EntryField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        selectAll();
        break;
    default:
        // A mouse click places the cursor; coming back to the window (or
        // from a menu) leaves the selection as it was.
        break;
    }
}

void EntryField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        // A held-down Enter confirms once, not once per key repeat.
        if ((event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0
            && !event->isAutoRepeat()) {
            Q_EMIT confirmed();
        }
        return;
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace tavolix
