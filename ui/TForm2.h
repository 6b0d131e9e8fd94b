#pragma once

#include <optional>

#include "ModalDialog.h"
#include "journal/EveningRecorder.h"

namespace tavolix {

class EntryField;
class Table;
class PushButton;

// The start-balance dialog "Anfangssaldo". Its field keeps its text from one
// opening to the next and has it selected whenever the dialog is shown.
// "OK" sets the table's start balance and closes the dialog; a text that is not an
// integer is reported and the dialog stays open with nothing changed. Enter
// in the field does not confirm.
class TForm2 : public ModalDialog {
    Q_OBJECT

public:
    TForm2(Table& table, QWidget* parent);

    // The text of the start-balance field.
    QString balanceText() const;
    // Puts a text into the field, as the player left it in an evening that
    // is taken up again.
    void setBalanceText(const QString& text);
    // What recording the start balance "OK" set changed, to tell the player
    // once the dialog is closed.
    const std::optional<EveningRecorder::Change>& recordingChange() const { return recordingChange_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Each time the dialog is shown: the field gets the focus, text selected.
    void FormActivate();
    // "OK".
    void Button1Click();

    Table& table_;
    std::optional<EveningRecorder::Change> recordingChange_;
    EntryField* edit1_;
    PushButton* button1_;
};

}  // namespace tavolix
