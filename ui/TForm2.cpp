/*
 * Asks for a start balance and passes the typed text on unchecked; the table decides whether it is
 * valid. Each showing clears the previous outcome and selects the text. A click on the button then
 * either reports the table's error and leaves the dialog open, or keeps the change the table
 * returned and closes, so that it can be read until the next showing.
 */
#include "TForm2.h"

#include <QLabel>

#include "EntryField.h"
#include "ErrorBox.h"
#include "PushButton.h"
#include "table/Table.h"

namespace tavolix {

TForm2::TForm2(Table& table, QWidget* parent)
    : ModalDialog(QStringLiteral("Form2"), QStringLiteral("Anfangssaldo"), {233, 128}, {679, 141}, parent)
    , table_(table)
{
    auto* label1 = new QLabel(QStringLiteral("Bitte geben Sie hier Ihren Anfangssaldo ein:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->move(8, 8);
    label1->adjustSize();

    edit1_ = new EntryField(QStringLiteral("1000"), this);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    edit1_->setGeometry(48, 24, 121, 21);

    button1_ = new PushButton(QStringLiteral("OK"), this);
    button1_->setObjectName(QStringLiteral("Button1"));
    button1_->setGeometry(72, 56, 75, 25);
    connect(button1_, &QPushButton::clicked, this, &TForm2::Button1Click);

    setTabOrder(edit1_, button1_);
}

QString TForm2::balanceText() const
{
    return edit1_->text();
}

void TForm2::setBalanceText(const QString& text)
{
    edit1_->setText(text);
}

void TForm2::showEvent(QShowEvent* event)
{
    ModalDialog::showEvent(event);
    recordingChange_.reset();  // told after the last opening
    FormActivate();
}

void TForm2::FormActivate()
{
    edit1_->setFocus();
    edit1_->selectAll();
}

void TForm2::Button1Click()
{
    Table::StartBalance outcome = table_.setStartBalance(edit1_->text().toStdString());
    if (outcome.error) {
        ErrorBox::show(this, QString::fromStdString(*outcome.error));
        edit1_->setFocus();
        edit1_->selectAll();
        return;
    }
    // Stored before accept(), so that it is in place when the dialog closes. The error path
    // returns earlier and leaves it as showEvent() reset it, empty.
    recordingChange_ = std::move(outcome.change);
    accept();
}

}  // namespace tavolix
