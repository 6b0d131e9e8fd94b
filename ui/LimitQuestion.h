// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace tavolix {

// The question whether to stop after the coup that reached a limit, asked
// in a small window beside the table that never takes the keyboard: a player
// who types the next numbers at speed goes on typing into the entry field,
// and no key answers the question. Only a click does: "Aufhören" ends the
// evening (stop()), "Weiterspielen" puts the question away. Coups played
// meanwhile leave it open; the evening then ends after them.
class LimitQuestion : public QWidget {
    Q_OBJECT

public:
    explicit LimitQuestion(QWidget* table);

    // Shows the question (again) with this text, beside the table, without
    // activating it.
    void ask(const QString& text);
    QString text() const;

Q_SIGNALS:
    void stop();

private:
    QLabel* text_;
};

}  // namespace tavolix
