// SPDX-License-Identifier: GPL-3.0-or-later
#include "TableMessages.h"

#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include "ErrorBox.h"
#include "GermanText.h"
#include "JournalMessage.h"
#include "PathText.h"
#include "JournalNotices.h"

namespace tavolix {

namespace {

QString coupsText(std::size_t coups)
{
    return GermanText::counted(static_cast<std::int64_t>(coups), QStringLiteral("Coup"), QStringLiteral("Coups"));
}

// A result in pieces as the player reads it: with its sign, a true minus.
QString signedPieces(Pieces value)
{
    // Only the magnitude is counted; the sign is put in front afterwards, so that a loss gets
    // U+2212 and not the hyphen a formatted negative number would carry. For -35 the text is that
    // minus before the counted 35, for 35 a plus before it, and 0 stands without a sign.
    const QString pieces =
        GermanText::counted(value < 0 ? -value : value, QStringLiteral("Stück"), QStringLiteral("Stücke"));
    return value < 0 ? QStringLiteral("\u2212") + pieces : (value > 0 ? QLatin1Char('+') + pieces : pieces);
}

// A question with "Ja" and "Nein".
int ask(QWidget* parent, const QString& name, const QString& text, QMessageBox::StandardButton byDefault)
{
    // Returns what exec() gives: Yes or No for the buttons. No is the one button with a rejecting
    // role, so Qt also takes it for Escape and the close box. A box ended in another way can give
    // a different value, which the caller has to expect.
    QMessageBox question(QMessageBox::Question, ErrorBox::Title, text, QMessageBox::Yes | QMessageBox::No, parent);
    question.setObjectName(name);
    // The constructor has already made the standard buttons, so button() finds them here. Only
    // their wording changes; the result still is the standard Yes or No.
    question.button(QMessageBox::Yes)->setText(QStringLiteral("Ja"));
    question.button(QMessageBox::No)->setText(QStringLiteral("Nein"));
    question.setDefaultButton(byDefault);
    return question.exec();
}

}  // namespace

void TableMessages::opening(QWidget* parent, const EveningRecorder::Opening& opening)
{
    // The three conditions are independent: one start can show several boxes, one after the other,
    // because exec() returns only when its box is closed. With nothing to report, no box appears.
    if (!opening.keptDamagedFile.empty()) {
        QMessageBox box(QMessageBox::Warning, ErrorBox::Title,
                        QStringLiteral("Die Datei der Abende war beschädigt. Sie bleibt unverändert als „%1“ "
                                       "erhalten; die Abende werden ab jetzt in einer neuen Datei aufgezeichnet.")
                            .arg(PathText::shown(opening.keptDamagedFile)),
                        QMessageBox::Ok, parent);
        box.setObjectName(QStringLiteral("JournalBox"));
        box.exec();
    }
    if (!opening.unwrittenEvenings.empty()) {
        QStringList files;
        for (const std::filesystem::path& file : opening.unwrittenEvenings) {
            files << QStringLiteral("„%1“").arg(PathText::shown(file));
        }
        QMessageBox box(QMessageBox::Warning, ErrorBox::Title,
                        QStringLiteral("Beim letzten Beenden konnten die letzten Coups nicht in die Aufzeichnung "
                                       "geschrieben werden. Der Abend ist als Permanenz gespeichert:\n\n%1")
                            .arg(files.join(QLatin1Char('\n'))),
                        QMessageBox::Ok, parent);
        box.setObjectName(QStringLiteral("UnwrittenBox"));
        // Keeps the file names literal and the line breaks between them; text taken for rich text
        // would lose both.
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
    if (!opening.damagedInUse.empty()) {
        JournalNotices::damagedFileInUse(parent, opening.damagedInUse);
    }
}

void TableMessages::recording(QWidget* parent, const Table::Change& change)
{
    const bool failing = change.state == EveningRecorder::State::Failing;
    const bool readOnly = change.failure.operation == JournalFailure::Operation::ReadOnlyFolder;
    // There are three outcomes: recording works again, it failed because the folder is read-only,
    // or it failed for another reason. Only the last one promises a new attempt at the next entry.
    // The failure is put into the text only while the state is Failing.
    const QString text =
        !failing ? QStringLiteral("Der Abend wird wieder aufgezeichnet; nichts ist verloren.")
        : readOnly
            ? QStringLiteral("Der Abend wird nicht aufgezeichnet: %1. Tavolix spielt trotzdem.")
                  .arg(JournalMessage::german(change.failure))
            : QStringLiteral("Der Abend wird nicht aufgezeichnet: %1. Tavolix spielt weiter und versucht es bei "
                             "der nächsten Eingabe erneut.")
                  .arg(JournalMessage::german(change.failure));
    QMessageBox box(failing ? QMessageBox::Warning : QMessageBox::Information, ErrorBox::Title, text,
                    QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("JournalBox"));
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

TableMessages::Answer TableMessages::resume(QWidget* parent, const std::vector<Tables::Unfinished>& evenings)
{
    const auto balanceText = [](const Tables::Unfinished& evening) {
        return GermanText::counted(evening.balance, QStringLiteral("Stück"), QStringLiteral("Stücke"));
    };
    QString text;
    // A single evening is asked about without its table number. Several are listed in one
    // question, each with its table, coups and balance, separated by semicolons; the one answer
    // then holds for the whole list.
    if (evenings.size() == 1) {
        text = QStringLiteral("Der letzte Abend wurde nicht beendet (%1, Saldo %2). Fortsetzen?")
                   .arg(coupsText(evenings.front().coups), balanceText(evenings.front()));
    } else {
        QStringList each;
        for (const Tables::Unfinished& evening : evenings) {
            // arg() with several arguments fills all places in one pass, so text put in for one
            // place is not searched for the markers of the next.
            each << QStringLiteral("Tisch %1: %2, Saldo %3")
                        .arg(QString::number(evening.table), coupsText(evening.coups), balanceText(evening));
        }
        text = QStringLiteral("Es wurden %1 nicht beendet (%2). Fortsetzen?")
                   .arg(GermanText::counted(static_cast<std::int64_t>(evenings.size()), QStringLiteral("Abend"),
                                            QStringLiteral("Abende")),
                        each.join(QStringLiteral("; ")));
    }
    const int answer = ask(parent, QStringLiteral("ResumeBox"), text, QMessageBox::Yes);
    // Anything but the two buttons becomes None, so that a question that was cut short is not
    // mistaken for a "Nein".
    return answer == QMessageBox::Yes ? Answer::Yes : (answer == QMessageBox::No ? Answer::No : Answer::None);
}

void TableMessages::notContinued(QWidget* parent, EveningJournal::ContinueResult result, const JournalFailure& problem)
{
    // Without a default branch the compiler can warn when a new result has no case here. Continued
    // is listed for that reason and shows nothing; `problem` is read only for Failed.
    switch (result) {
    case EveningJournal::ContinueResult::Open:
        ErrorBox::show(parent, QStringLiteral("Dieser Abend läuft gerade (in diesem oder einem anderen Tavolix) und "
                                              "kann nicht noch einmal fortgesetzt werden"));
        return;
    case EveningJournal::ContinueResult::NotFound:
        ErrorBox::show(parent, QStringLiteral("Der Abend ist nicht mehr aufgezeichnet"));
        return;
    case EveningJournal::ContinueResult::Failed:
        ErrorBox::show(parent, QStringLiteral("Der Abend kann nicht fortgesetzt werden: %1")
                                   .arg(JournalMessage::german(problem)));
        return;
    case EveningJournal::ContinueResult::Continued:
        return;
    }
}

QString TableMessages::limitReached(const Table::LimitQuestion& question)
{
    QString text;
    // The cases choose only the wording. Each text must hold %1 for the result and %2 for the
    // coups, because both are filled in once, after the switch.
    switch (question.limit) {
    case LimitReason::Loss:
        text = QStringLiteral("Verlustgrenze erreicht: %1 nach %2. Heute hier aufhören?");
        break;
    case LimitReason::Target:
        text = QStringLiteral("Gewinnziel erreicht: %1 nach %2. Heute hier aufhören?");
        break;
    case LimitReason::Coups:
        text = QStringLiteral("Coup-Limit erreicht: %1 nach %2. Heute hier aufhören?");
        break;
    }
    return text.arg(signedPieces(question.result), coupsText(question.coups));
}

}  // namespace tavolix
