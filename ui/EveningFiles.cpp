// SPDX-License-Identifier: GPL-3.0-or-later
#include "EveningFiles.h"

#include <QDateTime>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QPrinter>

#include "ErrorBox.h"
#include "GermanText.h"
#include "ImportDialog.h"
#include "JournalMessage.h"
#include "PermanenceSheet.h"
#include "journal/JournalError.h"
#include "journal/PlayedDay.h"
#include "sim/PermanenceInput.h"

namespace tavolix {

namespace {

// An imported evening as the player finds it in the list: by its date, or
// by the moment of its import, and the file it came from.
QString importedName(const EveningInfo& info)
{
    QString name;
    if (const std::optional<int> day = PlayedDay::parse(info.playedOn)) {
        name = QStringLiteral("der Abend vom %1").arg(QString::fromStdString(PlayedDay::german(*day)));
    } else {
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(info.startedAtMs);
        name = QStringLiteral("der am %1 um %2 importierte Abend")
                   .arg(at.toString(QStringLiteral("dd.MM.yyyy")), at.toString(QStringLiteral("HH:mm")));
    }
    if (!info.sourceFile.empty()) {
        name += QStringLiteral(" aus „%1“").arg(QString::fromStdString(info.sourceFile));
    }
    return name;
}

// Asks before numbers already imported are imported again; true to go on
// (also when none of them is). Read from the journal, the same numbers are
// found by what they are known by (ImportedNumbers).
bool importAgain(QWidget* parent, EveningJournal& journal, const std::vector<ImportedEvening>& evenings)
{
    std::size_t again = 0;
    std::optional<EveningInfo> first;
    for (const ImportedEvening& evening : evenings) {
        const std::vector<EveningInfo> same = journal.sameNumbers(evening);
        if (!same.empty()) {
            ++again;
            if (!first) {
                first = same.front();
            }
        }
    }
    if (again == 0) {
        return true;
    }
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
    question.setDefaultButton(QMessageBox::No);
    return question.exec() == QMessageBox::Yes;
}

}  // namespace

std::optional<EveningSheet> EveningFiles::sheet(QWidget* parent, EveningJournal& journal, std::int64_t evening)
{
    try {
        if (const std::optional<EveningInfo> info = journal.info(evening)) {
            EveningSheet sheet = EveningSheet::of(*info, journal.actions(evening));
            sheet.running = journal.statusOf(*info) == EveningStatus::Open;
            return sheet;
        }
        ErrorBox::show(parent, QStringLiteral("Der Abend ist nicht mehr aufgezeichnet"));
    } catch (const JournalError& error) {
        ErrorBox::show(parent, QStringLiteral("Der Abend kann nicht gelesen werden: %1")
                                   .arg(JournalMessage::german(error.failure())));
    }
    return std::nullopt;
}

void EveningFiles::print(QWidget* parent, const EveningSheet& sheet)
{
    const PermanenceSheet paper(sheet);
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(paper.title());
    QPrintPreviewDialog preview(&printer, parent);
    preview.setObjectName(QStringLiteral("SheetPreview"));
    preview.setWindowTitle(QStringLiteral("Permanenzblatt – %1").arg(paper.title()));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&paper, parent](QPrinter* target) {
        if (!paper.print(*target)) {
            ErrorBox::show(parent, QStringLiteral("Der Drucker nimmt das Blatt nicht an"));
        }
    });
    preview.exec();
}

bool EveningFiles::savePdf(QWidget* parent, const EveningSheet& sheet, const QString& path)
{
    const QString failure = PermanenceSheet(sheet).writePdf(path);
    if (!failure.isEmpty()) {
        ErrorBox::show(parent, failure);
        return false;
    }
    return true;
}

std::vector<std::int64_t> EveningFiles::importFile(QWidget* parent, EveningJournal& journal, const QString& path)
{
    PermanenceInput input;
    if (!input.read(path.toStdString(), false)) {
        ErrorBox::show(parent, QString::fromStdString(input.refusal(path.toStdString())));
        return {};
    }
    QStringList warnings;
    for (const std::string& warning : input.germanWarnings(path.toStdString())) {
        warnings << QString::fromStdString(warning);
    }
    ImportDialog dialog(path, std::move(input.sessions), warnings, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    try {
        const std::vector<ImportedEvening> evenings = dialog.evenings(JournalAction::nowMs());
        if (!importAgain(parent, journal, evenings)) {
            return {};
        }
        return journal.importEvenings(evenings);
    } catch (const JournalError& error) {
        ErrorBox::show(parent, QStringLiteral("Die Permanenz kann nicht importiert werden: %1")
                                   .arg(JournalMessage::german(error.failure())));
    }
    return {};
}

}  // namespace tavolix
