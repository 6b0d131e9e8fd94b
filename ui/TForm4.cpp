/*
 * Asks for confirmation before the main window is closed. One button closes that window and
 * accepts, the other only rejects. The focus is set in the constructor and not again on showing,
 * so a dialog that is reused keeps it where it was.
 */
#include "TForm4.h"

#include <QLabel>

#include "PushButton.h"

namespace tavolix {

TForm4::TForm4(QWidget* mainWindow)
    : ModalDialog(QStringLiteral("Form4"), QStringLiteral("Beenden?"), {169, 121}, {687, 194}, mainWindow)
    , mainWindow_(mainWindow)
{
    auto* label1 = new QLabel(QStringLiteral("Wirklich Beenden?"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->move(40, 8);
    label1->adjustSize();

    button1_ = new PushButton(QStringLiteral("Beenden"), this);
    button1_->setObjectName(QStringLiteral("Button1"));
    button1_->setGeometry(40, 24, 81, 25);
    connect(button1_, &QPushButton::clicked, this, &TForm4::Button1Click);

    button2_ = new PushButton(QStringLiteral("Weiterspielen"), this);
    button2_->setObjectName(QStringLiteral("Button2"));
    button2_->setGeometry(40, 56, 81, 25);
    connect(button2_, &QPushButton::clicked, this, &TForm4::Button2Click);

    setTabOrder(button1_, button2_);
    button1_->setFocus();  // the focus at the first opening
}

void TForm4::Button1Click()
{
    // Closing the main window ends the program.
    mainWindow_->close();
    // Even for a window with WA_DeleteOnClose, close() defers the deletion through deleteLater(),
    // so this object can still be used here.
    accept();
}

void TForm4::Button2Click()
{
    reject();
}

}  // namespace tavolix
