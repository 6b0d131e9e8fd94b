/*
 * Gives a dialog its name, title, font and outer geometry, and swallows Escape before QDialog can
 * turn it into reject(), while other keys go on to the base class.
 */
#include "ModalDialog.h"

#include <QKeyEvent>

#include "Appearance.h"
#include "DesignedGeometry.h"

namespace tavolix {

// CustomizeWindowHint switches off the default title bar hints, so each wanted part is named.
ModalDialog::ModalDialog(const QString& name, const QString& caption, const QSize& outerSize,
                         const QPoint& screenPosition, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
{
    setObjectName(name);
    setWindowTitle(caption);
    setModal(true);
    setFont(Appearance::windowFont());
    setBackgroundRole(QPalette::Window);
    DesignedGeometry::apply(this, outerSize, screenPosition);
}

void ModalDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace tavolix
