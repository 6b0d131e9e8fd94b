/*
 * Clicks the button on Return or Enter and leaves the other keys to QPushButton.
 */
#include "PushButton.h"

#include <QKeyEvent>

namespace tavolix {

PushButton::PushButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
    setAutoDefault(false);
    setDefault(false);
}

void PushButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Accepted even where a modifier or auto-repeat prevents the click, so the key goes no
        // further.
        event->accept();
        if ((event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0
            && !event->isAutoRepeat()) {
            click();
        }
        return;
    }
    QPushButton::keyPressEvent(event);
}

}  // namespace tavolix
