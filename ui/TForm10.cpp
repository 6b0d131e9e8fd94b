/*
 * Shows a small modal window with three lines of green text and one button. The constructor builds
 * everything as children of the dialog, so Qt deletes them together with it. A click on the button
 * ends the dialog as accepted.
 */
#include "TForm10.h"

#include <QLabel>

#include "Appearance.h"
#include "PushButton.h"

namespace tavolix {

namespace {
QLabel* creditLine(QWidget* parent, const QString& name, const QString& text, const QFont& font, const QPoint& pos)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Appearance::Green);
    label->setPalette(palette);
    label->move(pos);
    // Measured last, so that the size fits the text in the font set above.
    label->adjustSize();
    return label;
}
}  // namespace

TForm10::TForm10(QWidget* parent)
    : ModalDialog(QStringLiteral("Form10"), QStringLiteral("Tavolix 1.0"), {201, 150}, {192, 114}, parent)
{
    creditLine(this, QStringLiteral("Label2"), QStringLiteral("Tavolix"), Appearance::boldFont(), {24, 32});
    creditLine(this, QStringLiteral("Label3"), QStringLiteral("Plein-Spiel nach"), Appearance::windowFont(),
               {48, 48});
    creditLine(this, QStringLiteral("Label4"), QStringLiteral("dem 2/3 Gesetz"), Appearance::windowFont(), {48, 64});

    button1_ = new PushButton(QStringLiteral("Schließen"), this);
    button1_->setObjectName(QStringLiteral("Button1"));
    button1_->setGeometry(56, 80, 75, 25);
    connect(button1_, &QPushButton::clicked, this, &TForm10::Button1Click);
    // The window is not shown yet; Qt remembers the focus child and gives it the keyboard once the
    // window becomes active.
    button1_->setFocus();
}

void TForm10::Button1Click()
{
    accept();
}

}  // namespace tavolix
