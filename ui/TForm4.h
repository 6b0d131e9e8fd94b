#pragma once

#include <optional>

#include "ModalDialog.h"

class QLabel;

namespace tavolix {

class PushButton;

// The quit confirmation "Beenden?". "Beenden" ends the program; "Weiterspielen"
// and the close box go back to the game. When it opens again the focus is on
// the button that had it when it last closed ("Beenden" the first time).
class TForm4 : public ModalDialog {
    Q_OBJECT

public:
    // `mainWindow` is the window whose closing ends the program.
    explicit TForm4(QWidget* mainWindow);

    // While other tables are open the question names the table it ends,
    // "Tisch 2 beenden?", no wider than the designed "Wirklich Beenden?":
    // a title bar this narrow shows little of a caption that names it.
    // Without a number, the designed question.
    void nameTable(std::optional<int> number);

private:
    // "Beenden".
    void Button1Click();
    // "Weiterspielen".
    void Button2Click();

    QWidget* mainWindow_;
    QLabel* label1_;
    PushButton* button1_;
    PushButton* button2_;
};

}  // namespace tavolix
