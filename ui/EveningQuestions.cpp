// SPDX-License-Identifier: GPL-3.0-or-later
#include "EveningQuestions.h"

#include <QMessageBox>
#include <QPushButton>

#include "ErrorBox.h"
#include "GermanText.h"
#include "journal/PlayedDay.h"

namespace tavolix {

namespace {

// An imported evening as the player finds it in the list: by its date, or
// by the moment of its import, and the file it came from.
QString importedName(const EveningInfo& info)
{
    QString name;
    // Without a readable date the moment of the import names the evening; for an imported one that
    // is what startedAtMs holds.
    if (const std::optional<int> day = PlayedDay::parse(info.playedOn)) {
        name = QStringLiteral("der Abend vom %1").arg(QString::fromStdString(PlayedDay::german(*day)));
    } else {
        const QDateTime at = GermanText::localTime(info.startedAtMs);
        name = QStringLiteral("der am %1 um %2 importierte Abend")
                   .arg(GermanText::date(at), GermanText::clock(at));
    }
    if (!info.sourceFile.empty()) {
        name += QStringLiteral(" aus „%1“").arg(QString::fromStdString(info.sourceFile));
    }
    return name;
}

}  // namespace

QString EveningQuestions::deleteText(const QDateTime& start, std::uint64_t coups)
{
    return QStringLiteral("Den Abend vom %1 um %2 (%3) löschen? Das kann nicht zurückgenommen werden.")
        .arg(GermanText::date(start), GermanText::clock(start),
             GermanText::counted(static_cast<std::int64_t>(coups), QStringLiteral("Coup"), QStringLiteral("Coups")));
}

// Chooses the wording by where the evening comes from. One played here is named by its start
// through the other overload; an imported one by the day it was played, or by the moment of its
// import when PlayedDay cannot read that day.
QString EveningQuestions::deleteText(const EveningInfo& info, std::uint64_t coups)
{
    const QDateTime start = GermanText::localTime(info.startedAtMs);
    if (!info.imported) {
        return deleteText(start, coups);
    }
    const QString counted =
        GermanText::counted(static_cast<std::int64_t>(coups), QStringLiteral("Coup"), QStringLiteral("Coups"));
    const QString irrevocable = QStringLiteral(" Das kann nicht zurückgenommen werden.");
    if (const std::optional<int> day = PlayedDay::parse(info.playedOn)) {
        return QStringLiteral("Den importierten Abend vom %1 (%2) löschen?")
                   .arg(QString::fromStdString(PlayedDay::german(*day)), counted) +
               irrevocable;
    }
    return QStringLiteral("Den am %1 um %2 importierten Abend (%3) löschen?")
               .arg(GermanText::date(start), GermanText::clock(start), counted) +
           irrevocable;
}

// Asks before an evening is deleted, and deletes nothing itself: the caller acts on true.
bool EveningQuestions::confirmDelete(QWidget* parent, const EveningInfo& info, std::uint64_t coups)
{
    QMessageBox question(QMessageBox::Question, ErrorBox::Title, deleteText(info, coups),
                         QMessageBox::Yes | QMessageBox::No, parent);
    question.setObjectName(QStringLiteral("DeleteQuestion"));
    // New words on standard buttons leave their codes as they are, so exec() still answers Yes or
    // No.
    question.button(QMessageBox::Yes)->setText(QStringLiteral("Löschen"));
    question.button(QMessageBox::No)->setText(QStringLiteral("Behalten"));
    // Enter keeps the evening: deleting takes a deliberate choice.
    question.setDefaultButton(QMessageBox::No);
    return question.exec() == QMessageBox::Yes;
}

// Asks once for the whole import, not per session, and true means that everything may be imported,
// sessions already there included. Without a match, or with no evenings at all, it is true without
// a question. A JournalError from the lookup is not caught here and would pass to importFile().
bool EveningQuestions::importAgain(QWidget* parent, EveningJournal& journal,
                                   const std::vector<ImportedEvening>& evenings)
{
    // Counts the sessions that have a match, not the matches: a session already imported three
    // times adds 1.
    std::size_t again = 0;
    std::optional<EveningInfo> first;
    for (const ImportedEvening& evening : evenings) {
        const std::vector<EveningInfo> same = journal.sameNumbers(evening);
        if (!same.empty()) {
            ++again;
            // Only the first match is kept, as the example named in the question.
            if (!first) {
                first = same.front();
            }
        }
    }
    if (again == 0) {
        return true;
    }
    // first is set whenever again is above 0, so it can be read here. A single session gets the
    // short question; with five sessions, two of them known, the text starts "2 von 5
    // Abschnitten".
    const QString text =
        evenings.size() == 1
            ? QStringLiteral("Diese Zahlen sind schon importiert: %1. Noch einmal importieren?").arg(importedName(*first))
            : QStringLiteral("%1 von %2 Abschnitten sind schon importiert, darunter %3. Alle noch einmal importieren?")
                  .arg(GermanText::whole(static_cast<std::int64_t>(again)),
                       GermanText::whole(static_cast<std::int64_t>(evenings.size())), importedName(*first));
    QMessageBox question(QMessageBox::Question, ErrorBox::Title, text, QMessageBox::Yes | QMessageBox::No, parent);
    question.setObjectName(QStringLiteral("ImportAgainQuestion"));
    question.button(QMessageBox::Yes)->setText(QStringLiteral("Importieren"));
    question.button(QMessageBox::No)->setText(QStringLiteral("Abbrechen"));
    // Enter cancels, so numbers are not recorded twice by a hasty key.
    question.setDefaultButton(QMessageBox::No);
    return question.exec() == QMessageBox::Yes;
}

}  // namespace tavolix
