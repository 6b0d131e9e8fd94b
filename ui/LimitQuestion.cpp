// SPDX-License-Identifier: GPL-3.0-or-later
#include "LimitQuestion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Appearance.h"
#include "BesidePlacement.h"

namespace tavolix {

// The tool window belongs to the table, and its flags ask the system not to give it the focus.
LimitQuestion::LimitQuestion(QWidget* table)
    : QWidget(table, Qt::Tool | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("LimitQuestion"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFont(Appearance::windowFont());
    setWindowTitle(QStringLiteral("Tavolix – Limit"));

    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("LimitText"));
    text_->setWordWrap(true);
    text_->setMinimumWidth(240);
    auto* stop = new QPushButton(QStringLiteral("Aufhören"), this);
    stop->setObjectName(QStringLiteral("StopAtLimit"));
    auto* playOn = new QPushButton(QStringLiteral("Weiterspielen"), this);
    playOn->setObjectName(QStringLiteral("PlayOnAtLimit"));
    // Without NoFocus, a click or the Tab key could move the focus to a button.
    for (QPushButton* button : {stop, playOn}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
    }
    // The window is hidden before the signal goes out, so a slot that opens something of its own
    // finds the question gone. this->stop() names the signal, because plain stop is the local
    // button here.
    connect(stop, &QPushButton::clicked, this, [this] {
        hide();
        Q_EMIT this->stop();
    });
    connect(playOn, &QPushButton::clicked, this, &QWidget::hide);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(stop);
    buttons->addWidget(playOn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addLayout(buttons);
}

void LimitQuestion::ask(const QString& text)
{
    text_->setText(text);
    // Only a hidden window is sized and placed. Asking again while it is open changes the text and
    // leaves it where the player may have moved it.
    if (!isVisible()) {
        adjustSize();
        // Beside the table, clear of its other windows where the screen
        // has room: never over the entry field.
        BesidePlacement::place(this, parentWidget());
    }
    show();
    raise();
}

QString LimitQuestion::text() const
{
    return text_->text();
}

}  // namespace tavolix
