// SPDX-License-Identifier: GPL-3.0-or-later
#include "EveningsWindow.h"

#include <algorithm>

#include <QDateTime>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "Appearance.h"
#include "ErrorBox.h"
#include "EveningFiles.h"
#include "EveningListModel.h"
#include "EveningQuestions.h"
#include "GermanText.h"
#include "JournalMessage.h"
#include "PathText.h"
#include "SuggestedFile.h"
#include "journal/JournalError.h"

namespace tavolix {

namespace {

// The name the file dialogs suggest for an evening, by its start:
// "abend-2027-01-05-2130.pdf".
QString fileName(const EveningInfo& info, const char* ending)
{
    // The start is taken in local time and only to the minute, so two evenings begun within the
    // same minute get the same suggested name. `ending` comes without its dot, which the pattern
    // adds.
    return QStringLiteral("abend-%1.%2")
        .arg(GermanText::localTime(info.startedAtMs).toString(QStringLiteral("yyyy-MM-dd-HHmm")),
             QLatin1String(ending));
}

// Replayed at once when the list is read: the evenings of a few screens
// (a few milliseconds); the figures of the others, new to this journal
// object or changed, follow in slices (fillSome()), so that a journal of
// years never holds the window up. Once played, an evening is kept
// (EveningSummaryCache) and is not played again.
constexpr std::int64_t ActionsAtOnce = 5'000;
constexpr int SliceMs = 15;

// Rows read to size the columns: the widest figures of a few screens are
// wide enough, and reading every row of years of evenings takes long.
constexpr int SizingRows = 200;

}  // namespace

// Only builds the window and reads nothing: the evenings come with the first showEvent(). The data
// runs from model_ through sorted_ into table_, so a row number of the view is one of the proxy
// and has to be mapped before it is used on model_.
EveningsWindow::EveningsWindow(JournalSource journal, QWidget* parent)
    : QWidget(parent, Qt::Window), source_(std::move(journal))
{
    setObjectName(QStringLiteral("EveningsWindow"));
    setWindowTitle(QStringLiteral("Tavolix – Abende"));
    setFont(Appearance::windowFont());

    model_ = new EveningListModel(this);
    filler_ = new QTimer(this);
    // A timer of interval 0 fires whenever the event loop has nothing else waiting, so input and
    // painting get their turn between two slices of fillSome().
    filler_->setInterval(0);
    connect(filler_, &QTimer::timeout, this, &EveningsWindow::fillSome);
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("EveningList"));
    sorted_ = new QSortFilterProxyModel(this);
    sorted_->setSourceModel(model_);
    // The proxy compares what the model gives under SortRole, not the text the cells show.
    sorted_->setSortRole(EveningListModel::SortRole);
    table_->setModel(sorted_);
    table_->setSortingEnabled(true);
    table_->sortByColumn(EveningListModel::Date, Qt::DescendingOrder);
    table_->verticalHeader()->hide();
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(false);
    // Sized when the evenings are read (sizeColumns()) and widened for a
    // row that changes (widenColumnsFor()): sized to their contents on
    // every change, the columns cost a pass over all rows each time.
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table_->horizontalHeader()->setResizeContentsPrecision(SizingRows);
    table_->horizontalHeader()->setStretchLastSection(false);
    // Connected after setModel(), which gives the view a new selection model: a connection made
    // before it would hang on the old one and never report a choice.
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &EveningsWindow::choiceChanged);
    // The index the signal carries is not used: the first click of the double click has already
    // selected the row, and continueChosen() goes by the selection.
    connect(table_, &QTableView::doubleClicked, this, &EveningsWindow::continueChosen);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("EveningFolder"));
    status_->setWordWrap(true);
    // Lets the player mark and copy the path of the journal's file, which reload() shows here.
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    export_ = new QPushButton(QStringLiteral("Exportieren…"), this);
    export_->setObjectName(QStringLiteral("ExportEvening"));
    connect(export_, &QPushButton::clicked, this, &EveningsWindow::exportClicked);
    continue_ = new QPushButton(QStringLiteral("Fortsetzen"), this);
    continue_->setObjectName(QStringLiteral("ContinueEvening"));
    connect(continue_, &QPushButton::clicked, this, &EveningsWindow::continueChosen);
    print_ = new QPushButton(QStringLiteral("&Drucken…"), this);
    print_->setObjectName(QStringLiteral("PrintSheet"));
    print_->setToolTip(QStringLiteral("Das Permanenzblatt des Abends, mit Vorschau"));
    connect(print_, &QPushButton::clicked, this, &EveningsWindow::printClicked);
    pdf_ = new QPushButton(QStringLiteral("Als &PDF speichern…"), this);
    pdf_->setObjectName(QStringLiteral("SaveSheetPdf"));
    connect(pdf_, &QPushButton::clicked, this, &EveningsWindow::savePdfClicked);
    auto* import = import_ = new QPushButton(QStringLiteral("&Importieren…"), this);
    import->setObjectName(QStringLiteral("ImportPermanence"));
    import->setToolTip(QStringLiteral("Eine Permanenz (Liste, CSV, JSON, Blöcke je Tisch und Tag) als Abende"));
    connect(import, &QPushButton::clicked, this, &EveningsWindow::importClicked);
    delete_ = new QPushButton(QStringLiteral("Löschen…"), this);
    delete_->setObjectName(QStringLiteral("DeleteEvening"));
    connect(delete_, &QPushButton::clicked, this, &EveningsWindow::deleteClicked);
    auto* close = new QPushButton(QStringLiteral("Schließen"), this);
    close->setObjectName(QStringLiteral("CloseEvenings"));
    // Nothing here sets WA_DeleteOnClose, so close() hides the window. hideEvent() then ends the
    // filling, and the next show reads the list afresh.
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Esc closes it as it closes a dialog.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);
    // Limits Esc to this window and the widgets in it; a dialog opened on top is a window of its
    // own and keeps its own Esc.
    escape->setContext(Qt::WidgetWithChildrenShortcut);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(continue_);
    buttons->addWidget(export_);
    buttons->addWidget(print_);
    buttons->addWidget(pdf_);
    buttons->addWidget(delete_);
    buttons->addStretch(1);
    buttons->addWidget(import);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_, 1);
    layout->addWidget(status_);
    layout->addLayout(buttons);
    resize(860, 360);
    // Nothing is chosen yet and no signal has fired, so the buttons are brought into their state
    // for an empty choice by hand.
    choiceChanged();
}

// Reads on every show, because follow() drops whatever happens to an evening while the window is
// hidden.
void EveningsWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    reload();
}

// Without the stop, the timer would go on playing evenings for a list nobody sees. The ids still
// waiting can be dropped, since reload() builds the queue anew.
void EveningsWindow::hideEvent(QHideEvent* event)
{
    // Read again when shown.
    filler_->stop();
    unplayed_.clear();
    QWidget::hideEvent(event);
}

// Writes to the status line only on failure, and overwrites what stood there. fillSome() and
// follow(), which run without the player asking, therefore call source_ themselves and leave the
// line alone. An empty source_ counts as no journal instead of throwing when called.
EveningJournal* EveningsWindow::journal()
{
    EveningJournal* journal = source_ ? source_() : nullptr;
    if (journal == nullptr) {
        status_->setText(QStringLiteral("Die Abende können gerade nicht gelesen werden, weil die Datei der Abende "
                                        "nicht geöffnet werden kann (siehe die Meldung im Hauptfenster)."));
    }
    return journal;
}

void EveningsWindow::reload()
{
    // Kept as an id, not as a row or pointer: setEvenings() below replaces the rows, and the same
    // evening may then stand elsewhere.
    const std::optional<std::int64_t> chosen = chosenEvening();
    std::vector<EveningSummary> evenings;
    if (EveningJournal* journal = this->journal()) {
        try {
            // Evenings beyond this budget come back with figuresKnown false and are queued below.
            // When the reading throws, `evenings` stays empty, so the list is emptied and the
            // status line tells the reason.
            evenings = journal->list(ActionsAtOnce);
            readOnly_ = journal->unwritable().has_value();
            status_->setText(readOnly_ ? JournalMessage::german(*journal->unwritable()) + QStringLiteral(".")
                                       : QStringLiteral("Die Abende werden in %1 aufgezeichnet.")
                                             .arg(PathText::shown(journal->file())));
        } catch (const JournalError& error) {
            status_->setText(QStringLiteral("Die Abende können nicht gelesen werden: %1.")
                                 .arg(JournalMessage::german(error.failure())));
        }
    }

    // Emptied first, so that a reading in the middle of the filling doesn't queue an evening
    // twice. The loop has to run before setEvenings(), which takes the vector over by move.
    unplayed_.clear();
    for (const EveningSummary& evening : evenings) {
        if (!evening.figuresKnown) {
            unplayed_.push_back(evening.info.id);
        }
    }
    if (unplayed_.empty()) {
        filler_->stop();
    } else {
        filler_->start();
    }
    model_->setEvenings(std::move(evenings));
    // If the evening chosen before is gone, nothing is selected, so that a button doesn't suddenly
    // act on another one. Only when there was no choice at all is the top row of the view, as
    // sorted, taken.
    const int row = chosen ? viewRow(*chosen) : -1;
    if (row >= 0) {
        table_->selectRow(row);
    } else if (!chosen && model_->rowCount() > 0) {
        table_->selectRow(0);
    }
    sizeColumns();
    // Called outright, because the selection can be lost in a model reset without
    // selectionChanged, and because readOnly_ may have changed while the choice stayed the same.
    choiceChanged();
}

void EveningsWindow::sizeColumns()
{
    // An empty list keeps the widths it has; sized now, the columns would shrink to their
    // headings.
    if (model_->rowCount() > 0) {
        table_->resizeColumnsToContents();
    }
}

void EveningsWindow::widenColumnsFor(std::int64_t evening)
{
    // Looked up after the model was updated, as a changed figure can move the row when the list is
    // sorted by that column. Only this one row is measured: a column 80 wide grows to 95 for a
    // cell that needs 95, and stays at 80 for one that needs 60.
    const int row = viewRow(evening);
    if (row < 0) {
        return;
    }
    QHeaderView* header = table_->horizontalHeader();
    for (int column = 0; column < sorted_->columnCount(); ++column) {
        const int needed = table_->sizeHintForIndex(sorted_->index(row, column)).width();
        if (needed > header->sectionSize(column)) {
            header->resizeSection(column, needed);
        }
    }
}

int EveningsWindow::viewRow(std::int64_t evening) const
{
    const int row = model_->rowOf(evening);
    // An evening the model doesn't hold gives -1, which callers must test before using the row.
    // Otherwise the model's row is translated to its place in the sorted view.
    return row < 0 ? -1 : sorted_->mapFromSource(model_->index(row, 0)).row();
}

void EveningsWindow::fillSome()
{
    EveningJournal* journal = source_ ? source_() : nullptr;
    QElapsedTimer slice;
    slice.start();
    try {
        // The time is checked between evenings, not within one, so a single long evening can
        // overrun the slice; at least one is normally taken each time, so the queue always gets
        // shorter.
        while (journal != nullptr && !unplayed_.empty() && slice.elapsed() < SliceMs) {
            const std::int64_t evening = unplayed_.front();
            // Taken off the queue before it is played, so each evening is tried once per reading,
            // even when the journal has nothing to give for it. One no longer in the model is
            // skipped without being played.
            unplayed_.pop_front();
            if (model_->rowOf(evening) < 0) {
                continue;
            }
            if (const std::optional<EveningSummary> now = journal->summary(evening)) {
                model_->update(*now);
                widenColumnsFor(evening);
            }
        }
    } catch (const JournalError&) {
        // Those left stay without figures until the list is read again.
        unplayed_.clear();
    }
    // Without a journal the ids stay queued but the timer rests, or it would fire without pause to
    // no effect; the next reload() decides afresh whether to start it.
    if (journal == nullptr || unplayed_.empty()) {
        filler_->stop();
    }
}

void EveningsWindow::follow(std::int64_t evening)
{
    if (!isVisible()) {
        return;  // read anew when it is shown
    }
    EveningJournal* journal = source_ ? source_() : nullptr;
    if (journal == nullptr) {
        return;
    }
    try {
        if (const std::optional<EveningSummary> now = journal->summary(evening)) {
            model_->update(*now);
            widenColumnsFor(evening);
            // The evening followed may be the chosen one. Its status can change, and with it
            // \"Fortsetzen\", although the selection doesn't and so sends no signal.
            choiceChanged();
        }
    } catch (const JournalError&) {
        // The list stays as it was; the table tells about its journal.
    }
}

// The pointer leads to an entry of the model, so it must not be used after a reload(): callers
// copy the id, or the whole summary, before anything that may read the list again.
const EveningSummary* EveningsWindow::chosenSummary() const
{
    const QModelIndexList rows = table_->selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : model_->evening(sorted_->mapToSource(rows.front()).row());
}

std::optional<std::int64_t> EveningsWindow::chosenEvening() const
{
    const EveningSummary* chosen = chosenSummary();
    return chosen != nullptr ? std::optional<std::int64_t>(chosen->info.id) : std::nullopt;
}

void EveningsWindow::choiceChanged()
{
    const EveningSummary* chosen = chosenSummary();
    for (QPushButton* button : {export_, print_, pdf_}) {
        button->setEnabled(chosen != nullptr);
    }
    // Export, print and PDF only read and need no more than a choice, while deleting also needs a
    // journal that can be written. The button stays enabled for a running evening; deleteClicked()
    // then says why it can't be deleted. Importing needs no choice.
    delete_->setEnabled(chosen != nullptr && !readOnly_);
    import_->setEnabled(!readOnly_);
    // As the list was read; continueChosen() asks again.
    continue_->setEnabled(chosen != nullptr && chosen->status != EveningStatus::Open && !readOnly_);
}

void EveningsWindow::continueChosen()
{
    const EveningSummary* chosen = chosenSummary();
    EveningJournal* journal = this->journal();
    if (chosen == nullptr || journal == nullptr) {
        return;
    }
    // Copied out now, because `chosen` points to a row that the reload() calls below replace.
    const std::int64_t evening = chosen->info.id;
    try {
        // Read now, not as the list was read: another program may have
        // taken it up or deleted it since, and an evening taken up has no
        // end until it ends again.
        const std::optional<EveningInfo> now = journal->info(evening);
        if (!now) {
            ErrorBox::show(this, QStringLiteral("Der Abend ist nicht mehr aufgezeichnet"));
            reload();
            return;
        }
        if (journal->statusOf(*now) == EveningStatus::Open) {
            ErrorBox::show(this, QStringLiteral("Dieser Abend läuft gerade (in diesem oder einem anderen "
                                                "Tavolix) und kann nicht noch einmal fortgesetzt werden"));
            reload();
            return;
        }
    } catch (const JournalError& error) {
        ErrorBox::show(this, QStringLiteral("Der Abend kann nicht fortgesetzt werden: %1")
                                 .arg(JournalMessage::german(error.failure())));
        return;
    }
    // With a direct connection the receiver has finished by the time the signal returns, so the
    // reload() after it already sees the evening as taken up.
    Q_EMIT continueRequested(evening);
    reload();  // it runs now wherever it was taken up
}

QStringList EveningsWindow::exportFilters()
{
    // The order is part of the contract: exportClicked() casts the position in this list to
    // ExportForm, and treats the first entry as the only one ending in \"txt\". A type added or
    // moved here must be matched there and in the enum.
    return {QStringLiteral("Permanenz (*.txt)"), QStringLiteral("CSV (*.csv)"), QStringLiteral("CSV für Excel (*.csv)")};
}

void EveningsWindow::exportClicked()
{
    const EveningSummary* chosen = chosenSummary();
    if (chosen == nullptr) {
        return;
    }
    const QString suggested = SuggestedFile::named(fileName(chosen->info, "txt"));
    const QStringList filters = exportFilters();
    QFileDialog dialog(this, QStringLiteral("Abend exportieren"), suggested);
    dialog.setObjectName(QStringLiteral("ExportEveningDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    // A name typed without an ending gets that of the chosen type (Qt's own
    // dialog also changes the ending of the suggested name).
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &filters](const QString& filter) {
        // Capturing the locals by reference holds because the dialog is the context of the
        // connection and both live until exec() has returned.
        dialog.setDefaultSuffix(filter == filters.front() ? QStringLiteral("txt") : QStringLiteral("csv"));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    // The form is told by the text of the filter, as both CSV types share the ending \"csv\":
    // \"CSV für Excel\" stands at 2 and gives the form of value 2. A filter not in the list gives
    // -1, raised to 0, the first form.
    const auto form = static_cast<ExportForm>(std::max<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter())));
    exportChosen(dialog.selectedFiles().front(), form);
}

bool EveningsWindow::exportChosen(const QString& path, ExportForm form)
{
    const std::optional<std::int64_t> evening = chosenEvening();
    EveningJournal* journal = this->journal();
    if (!evening || journal == nullptr) {
        return false;
    }
    return EveningFiles::exportTo(this, *journal, *evening, path, form);
}

void EveningsWindow::printClicked()
{
    const std::optional<std::int64_t> evening = chosenEvening();
    EveningJournal* journal = this->journal();
    if (!evening || journal == nullptr) {
        return;
    }
    // No sheet means there is nothing to print, and the preview isn't opened.
    if (const std::optional<EveningSheet> sheet = EveningFiles::sheet(this, *journal, *evening)) {
        EveningFiles::print(this, *sheet);
    }
}

void EveningsWindow::savePdfClicked()
{
    const EveningSummary* chosen = chosenSummary();
    if (chosen == nullptr) {
        return;
    }
    const QString suggested = SuggestedFile::named(fileName(chosen->info, "pdf"));
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Als PDF speichern"), suggested,
                                                      QStringLiteral("PDF (*.pdf);;Alle Dateien (*)"));
    // An empty path means the dialog was cancelled. saveSheetPdf() finds the chosen evening again
    // by itself, so only the path is handed on.
    if (!path.isEmpty()) {
        saveSheetPdf(path);
    }
}

bool EveningsWindow::saveSheetPdf(const QString& path)
{
    const std::optional<std::int64_t> evening = chosenEvening();
    EveningJournal* journal = this->journal();
    if (!evening || journal == nullptr) {
        return false;
    }
    const std::optional<EveningSheet> sheet = EveningFiles::sheet(this, *journal, *evening);
    // savePdf() runs only when there is a sheet; without one the result is false.
    return sheet && EveningFiles::savePdf(this, *sheet, path);
}

void EveningsWindow::importClicked()
{
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Permanenz importieren"), SuggestedFile::folder(),
        QStringLiteral("Permanenzen (*.txt *.csv *.json);;Alle Dateien (*)"));
    if (!path.isEmpty()) {
        importFile(path);
    }
}

std::vector<std::int64_t> EveningsWindow::importFile(const QString& path)
{
    EveningJournal* journal = this->journal();
    if (journal == nullptr) {
        // journal() has just put the reason into the status line, so the box repeats that text.
        ErrorBox::show(this, status_->text());
        return {};
    }
    std::vector<std::int64_t> imported = EveningFiles::importFile(this, *journal, path);
    if (!imported.empty()) {
        // The order matters: the new rows exist only after the reading, and reload() writes its
        // own status text, which would wipe out the count set below if it came last.
        reload();
        table_->selectRow(viewRow(imported.back()));
        status_->setText(QStringLiteral("%1 importiert.").arg(GermanText::counted(
            std::ssize(imported), QStringLiteral("Abend"), QStringLiteral("Abende"))));
    }
    return imported;
}

void EveningsWindow::deleteClicked()
{
    const std::optional<std::int64_t> evening = chosenEvening();
    EveningJournal* journal = this->journal();
    if (!evening || journal == nullptr) {
        return;
    }
    // A copy: the list may be read again while the question is open.
    EveningSummary summary = *chosenSummary();
    const QString running = QStringLiteral("Dieser Abend läuft noch und kann nicht gelöscht werden");
    try {
        // An evening still waiting in the queue has no figures, so it is played here. If the
        // journal gives no summary, the copy from the list is used as it is.
        if (!summary.figuresKnown) {
            // Not played yet: the question names its coups.
            if (std::optional<EveningSummary> now = journal->summary(*evening)) {
                summary = std::move(*now);
            }
        }
        // Asked now, not as the list was read: another program may have
        // started or ended it since.
        if (journal->statusOf(summary.info) == EveningStatus::Open) {
            ErrorBox::show(this, running);
            reload();
            return;
        }
    } catch (const JournalError& error) {
        ErrorBox::show(this, QStringLiteral("Der Abend kann nicht gelöscht werden: %1")
                                 .arg(JournalMessage::german(error.failure())));
        return;
    }
    // Declining leaves the list and the choice untouched. The check before spares the player a
    // pointless question, but the answer of remove() is what counts, as the status can change
    // while the question is open.
    if (!EveningQuestions::confirmDelete(this, summary.info, summary.figures.coups)) {
        return;
    }
    try {
        if (journal->remove(*evening) == EveningJournal::RemoveResult::Open) {
            ErrorBox::show(this, running);  // started elsewhere while the question was open
        }
    } catch (const JournalError& error) {
        ErrorBox::show(this, QStringLiteral("Der Abend kann nicht gelöscht werden: %1")
                                 .arg(JournalMessage::german(error.failure())));
    }
    // Cleared so that reload() finds no choice and selects the top row; with the deleted evening
    // still chosen it would leave nothing selected. This also happens when the deletion was
    // refused or failed.
    table_->clearSelection();
    reload();
}

}  // namespace tavolix
