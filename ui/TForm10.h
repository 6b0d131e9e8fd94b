#pragma once

#include "ModalDialog.h"

namespace tavolix {

class PushButton;

// The info window "Tavolix 1.0": the program's credit and "Schließen".
class TForm10 : public ModalDialog {
    Q_OBJECT

public:
    explicit TForm10(QWidget* parent);

private:
    // "Schließen".
    void Button1Click();

    PushButton* button1_;
};

}  // namespace tavolix
