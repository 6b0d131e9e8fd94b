// SPDX-License-Identifier: GPL-3.0-or-later
#include "EveningFiles.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

#include "ErrorBox.h"
#include "EveningQuestions.h"
#include "ImportDialog.h"
#include "JournalMessage.h"
#include "PermanenceSheet.h"
#include "journal/JournalError.h"
#include "journal/PermanenceExport.h"
#include "sim/EveningRun.h"
#include "sim/PermanenceInput.h"

namespace tavolix {

// Carries evenings between the journal and files or paper, and tells the player of a failure in an
// error box. Export and sheet() start from journal.info(), which says whether the evening is still
// recorded, and only then read its actions. print() and savePdf() work on an EveningSheet already
// made and do not touch the journal. importFile() goes the other way: it reads the file, asks how
// to import it, asks about numbers already there, then hands all evenings to the journal in one
// call.
bool EveningFiles::exportTo(QWidget* parent, EveningJournal& journal, std::int64_t evening, const QString& path,
                            ExportForm form)
{
    QString failure;
    try {
        const std::optional<EveningInfo> info = journal.info(evening);
        if (!info) {
            failure = QStringLiteral("Der Abend ist nicht mehr aufgezeichnet");
        } else {
            const std::vector<JournalAction> actions = journal.actions(evening);
            std::string text;
            switch (form) {
            case ExportForm::Permanence:
                text = PermanenceExport::text(*info, actions);
                break;
            case ExportForm::Csv:
                text = EveningRun::csv(actions, info->startBalance, CsvForm(CsvForm::Kind::Plain));
                break;
            case ExportForm::ExcelCsv:
                text = EveningRun::csv(actions, info->startBalance, CsvForm(CsvForm::Kind::Excel));
                break;
            }
            // The file is touched only here, once the whole text exists: an evening that cannot be
            // read leaves a file already at the path as it was.
            failure = JournalMessage::writeChosenFile(path, text);
        }
    } catch (const JournalError& error) {
        failure = QStringLiteral("Der Abend kann nicht gelesen werden: %1").arg(JournalMessage::german(error.failure()));
    }
    if (!failure.isEmpty()) {
        ErrorBox::show(parent, failure);
        return false;
    }
    return true;
}

std::optional<EveningSheet> EveningFiles::sheet(QWidget* parent, EveningJournal& journal, std::int64_t evening)
{
    try {
        if (const std::optional<EveningInfo> info = journal.info(evening)) {
            EveningSheet sheet = EveningSheet::of(*info, journal.actions(evening));
            // The sheet is made from info and actions alone; whether the evening still runs has to
            // be asked of the journal.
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
    // The signal comes whenever the preview needs its pages and again for the real print, so the
    // same paper is painted more than once. Holding it by reference works because exec() returns
    // before paper goes out of scope.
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
    // The sessions are moved out of input here, so the refusal and the warnings are taken from it
    // before.
    ImportDialog dialog(path, std::move(input.sessions), warnings, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    try {
        const std::vector<ImportedEvening> evenings = dialog.evenings(JournalAction::nowMs());
        // Asked inside the try because it looks into the journal, and before the import, so that a
        // No leaves nothing recorded.
        if (!EveningQuestions::importAgain(parent, journal, evenings)) {
            return {};
        }
        return journal.importEvenings(evenings);
    } catch (const JournalError& error) {
        ErrorBox::show(parent, QStringLiteral("Die Permanenz kann nicht importiert werden: %1")
                                   .arg(JournalMessage::german(error.failure())));
    }
    // Reached after a journal failure; the caller sees the same empty list as for a cancelled
    // import.
    return {};
}

}  // namespace tavolix
