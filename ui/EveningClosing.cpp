// SPDX-License-Identifier: GPL-3.0-or-later
#include "EveningClosing.h"

#include <algorithm>
#include <exception>

#include <QDateTime>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "ErrorBox.h"
#include "GermanText.h"
#include "JournalMessage.h"
#include "SuggestedFile.h"
#include "journal/EveningRecorder.h"
#include "table/Table.h"

namespace tavolix {

// Ends the evening in the journal before the window closes, and asks the player what to do when
// the write fails. The loop in end() drives the rest: a failed Table::end() leads to ask(), which
// words its box with question() from what the recorder still holds, and the answer decides the
// next turn. A failed or cancelled savePermanence() comes back to the same loop, so the write is
// tried again before the question returns.
QString EveningClosing::question(std::size_t coups, const QString& reason)
{
    const QString why = reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reason);
    // Zero coups is a real case: what waits may be actions other than numbers, so the sentence
    // then speaks of entries. Otherwise the verb goes in with the noun, "Coup ist" or "Coups
    // sind", to agree with the count.
    const QString what =
        coups == 0 ? QStringLiteral("Die letzten Eingaben sind")
                   : GermanText::counted(static_cast<std::int64_t>(coups), QStringLiteral("Coup ist"),
                                         QStringLiteral("Coups sind"));
    // Both parts go in through one arg() call: a percent sign with a digit inside the reason stays
    // text instead of being taken for a place to fill.
    return QStringLiteral("Der Abend ist nicht vollständig gespeichert: %1 nur im Speicher, nicht auf dem "
                          "Datenträger%2.\n\nBeim Beenden ohne Speichern gehen die letzten Eingaben verloren.")
        .arg(what, why);
}

QString EveningClosing::unreadable(const std::exception& error)
{
    // The pointer form of the cast gives null for another kind of exception instead of throwing;
    // an empty JournalFailure then takes the place of the facts.
    const auto* journal = dynamic_cast<const JournalError*>(&error);
    return QStringLiteral("Der Abend kann nicht gelesen werden: %1")
        .arg(JournalMessage::german(journal != nullptr ? journal->failure() : JournalFailure{}));
}

EveningClosing::Answer EveningClosing::ask(QWidget* parent, const EveningRecorder& recorder)
{
    const auto& pending = recorder.pending();
    // Only numbers count as coups: one number among three waiting actions gives 1.
    const auto coups = static_cast<std::size_t>(std::count_if(
        pending.begin(), pending.end(), [](const JournalAction& a) { return a.kind == JournalAction::Kind::Number; }));
    // In German, as every message the player reads; the system's reason is English.
    const QString reason = recorder.failure().empty() ? QString() : JournalMessage::german(recorder.failureFacts());
    QMessageBox box(QMessageBox::Warning, ErrorBox::Title, question(coups, reason), QMessageBox::NoButton,
                    parent);
    box.setObjectName(QStringLiteral("UnsavedBox"));
    // Plain text keeps a reason with angle brackets from being read as markup.
    box.setTextFormat(Qt::PlainText);
    QPushButton* again = box.addButton(QStringLiteral("Erneut versuchen"), QMessageBox::AcceptRole);
    QPushButton* save = box.addButton(QStringLiteral("Permanenz speichern…"), QMessageBox::ActionRole);
    QPushButton* anyway = box.addButton(QStringLiteral("Trotzdem beenden"), QMessageBox::DestructiveRole);
    // Enter tries again: nothing is lost by pressing it in a hurry.
    box.setDefaultButton(again);
    box.exec();
    const QAbstractButton* clicked = box.clickedButton();
    if (clicked == again) {
        return Answer::TryAgain;
    }
    if (clicked == save) {
        return Answer::SavePermanence;
    }
    if (clicked == anyway) {
        return Answer::EndAnyway;
    }
    return Answer::None;
}

void EveningClosing::end(QWidget* parent, Table& table)
{
    EveningRecorder& recorder = table.recorder();
    // Each pass writes anew, so trying again needs no code of its own: a break below leaves the
    // switch, not the loop.
    while (!table.end()) {
        switch (ask(parent, recorder)) {
        case Answer::TryAgain:
            break;
        case Answer::SavePermanence:
            if (savePermanence(parent, recorder)) {
                return;
            }
            break;
        case Answer::EndAnyway:
            return;
        case Answer::None:
            // Nobody there to answer (the session ends): kept for the next
            // start, as when nobody was asked.
            table.endUnasked();
            return;
        }
    }
}

bool EveningClosing::savePermanence(QWidget* parent, EveningRecorder& recorder)
{
    std::string text;
    try {
        // The text is made before the dialog opens, so the player is not asked for a file when the
        // evening cannot be read.
        text = recorder.permanenceText();
    } catch (const std::exception& error) {
        ErrorBox::show(parent, unreadable(error));
        return false;
    }
    const QString suggested = SuggestedFile::named(
        QStringLiteral("abend-%1.txt").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmm"))));
    QFileDialog dialog(parent, QStringLiteral("Permanenz speichern"), suggested,
                       QStringLiteral("Permanenz (*.txt);;Alle Dateien (*)"));
    dialog.setObjectName(QStringLiteral("SavePermanenceDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return false;
    }
    const QString path = dialog.selectedFiles().front();
    // An empty string means written; anything else is the message for the box, and false sends
    // end() round again.
    if (const QString failure = JournalMessage::writeChosenFile(path, text); !failure.isEmpty()) {
        ErrorBox::show(parent, failure);
        return false;
    }
    return true;
}

}  // namespace tavolix
