#pragma once

#include "ModalDialog.h"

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

private:
    // "Beenden".
    void Button1Click();
    // "Weiterspielen".
    void Button2Click();

    QWidget* mainWindow_;
    PushButton* button1_;
    PushButton* button2_;
};

}  // namespace tavolix
