// SPDX-License-Identifier: GPL-3.0-or-later
#include "PermanenceOrderQuestion.h"

#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include "GermanText.h"

namespace tavolix {

namespace {

QString listed(const std::vector<Number>& numbers)
{
    QStringList each;
    for (const Number n : numbers) {
        each << QString::number(n);
    }
    return each.join(QStringLiteral(", "));
}

}  // namespace

// Builds the text apart from the box, so it can be had without opening one.
QString PermanenceOrderQuestion::text(const QString& name, std::size_t count, const std::vector<Number>& top,
                                      const std::vector<Number>& bottom)
{
    const QString numbers =
        GermanText::counted(static_cast<std::int64_t>(count), QStringLiteral("Zahl"), QStringLiteral("Zahlen"));
    // Both values go in through one arg() call, so a file name that contains "%2" stays as it is.
    const QString question =
        QStringLiteral("Die Datei „%1“ enthält %2. Welches Ende ist das neueste?\n\n").arg(name, numbers);
    // When top already holds the whole file, one list is enough. With 4 numbers only the line from
    // top to bottom appears; with 7, the first five and the last five are both shown and share
    // three numbers.
    if (count <= top.size()) {
        return question + QStringLiteral("Von oben nach unten: %1").arg(listed(top));
    }
    return question + QStringLiteral("Oben (die ersten %1): %2\nUnten (die letzten %3): %4")
                          .arg(QString::number(top.size()), listed(top), QString::number(bottom.size()),
                               listed(bottom));
}

PermanenceOrderQuestion::Answer PermanenceOrderQuestion::ask(QWidget* parent, const QString& name,
                                                             std::size_t count, const std::vector<Number>& top,
                                                             const std::vector<Number>& bottom)
{
    // No standard buttons are requested, so the three added below are the only answers.
    QMessageBox box(QMessageBox::Question, Title, text(name, count, top, bottom), QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("PermanenceOrder"));
    box.setTextFormat(Qt::PlainText);
    QPushButton* oldest = box.addButton(QStringLiteral("Älteste zuerst (oben die älteste Zahl)"),
                                        QMessageBox::AcceptRole);
    oldest->setObjectName(QStringLiteral("OldestFirst"));
    // Both orders have the accept role, so the role cannot tell them apart; the answer is found by
    // comparing the clicked button itself.
    QPushButton* newest = box.addButton(QStringLiteral("Neueste zuerst (oben die neueste Zahl)"),
                                        QMessageBox::AcceptRole);
    newest->setObjectName(QStringLiteral("NewestFirst"));
    QPushButton* cancel = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelOrder"));
    box.setDefaultButton(oldest);
    // Esc and the close box count as a click on this button.
    box.setEscapeButton(cancel);
    box.exec();
    const QAbstractButton* clicked = box.clickedButton();
    if (clicked == oldest) {
        return Answer::OldestFirst;
    }
    if (clicked == newest) {
        return Answer::NewestFirst;
    }
    // Everything but the two orders ends here, also a box closed without a clicked button, so no
    // order is assumed without an answer.
    return Answer::Cancel;
}

}  // namespace tavolix
