// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QWidget;

namespace tavolix {

// Keeps the questions and messages of a window beside that window: each
// dialog or small tool window of the program, as it is shown, is left where
// it is unless it would leave the screen or cover another table's window or
// any table's entry row or balance; then it moves beside the window it
// belongs to (its table, or the list of the evenings, the simulation), as
// BesidePlacement places windows, made smaller where the screen is. With
// two tables a question of table 2 so stands beside table 2, and not over
// table 1, whose first click would hide it behind table 1.
class QuestionPlacement : public QObject {
    Q_OBJECT

public:
    // Watches every window of the application while it lives.
    explicit QuestionPlacement(QObject* parent);
    ~QuestionPlacement() override;

    // Moves `window`, shown or about to be, beside its owner where it leaves
    // the screen or stands in a table's way (see above); false when it
    // stays.
    static bool fit(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tavolix
