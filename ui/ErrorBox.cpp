#include "ErrorBox.h"

#include <QMessageBox>
#include <QWidget>

namespace tavolix {

QString ErrorBox::text(const QString& message)
{
    return message.endsWith(QLatin1Char('.')) ? message : message + QLatin1Char('.');
}

void ErrorBox::show(QWidget* parent, const QString& message)
{
    QMessageBox box(QMessageBox::Critical, Title, text(message), QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    // Back to the window the error came from, on every platform.
    if (parent && parent->window()->isVisible()) {
        parent->window()->activateWindow();
    }
}

}  // namespace tavolix
