/*
 * Builds the quit question and carries out its answer: one button closes the main window and
 * accepts the dialog, the other only rejects it.
 */
#include "TForm4.h"

#include <QLabel>

#include "PushButton.h"

namespace tavolix {

TForm4::TForm4(QWidget* mainWindow)
    : ModalDialog(QStringLiteral("Form4"), QStringLiteral("Beenden?"), {169, 121}, {687, 194}, mainWindow)
    , mainWindow_(mainWindow)
{
    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->move(40, 8);
    nameTable(std::nullopt);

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

void TForm4::nameTable(std::optional<int> number)
{
    label1_->setText(number ? QStringLiteral("Tisch %1 beenden?").arg(*number) : QStringLiteral("Wirklich Beenden?"));
    // No layout sizes this label, so it must be fitted to each new text, or a longer one would be
    // cut off.
    label1_->adjustSize();
}

void TForm4::Button1Click()
{
    // Closing the main window ends the program.
    mainWindow_->close();
    // close() runs the main window's closeEvent() before it returns, so this dialog is still open
    // while the closing is decided.
    accept();
}

void TForm4::Button2Click()
{
    reject();
}

}  // namespace tavolix
