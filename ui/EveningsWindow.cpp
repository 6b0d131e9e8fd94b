// SPDX-License-Identifier: GPL-3.0-or-later
#include "EveningsWindow.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include "Appearance.h"
#include "ErrorBox.h"
#include "GermanText.h"
#include "JournalMessage.h"
#include "PathText.h"
#include "SuggestedFile.h"
#include "journal/JournalError.h"
#include "journal/PermanenceExport.h"

namespace tavolix {

namespace {

QDateTime localTime(std::int64_t ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms);
}

// The end, or why there is none; a continued evening ends with its last
// end, which may fall on a later day than its start.
QString endText(const EveningSummary& evening)
{
    QString text;
    switch (evening.status) {
    case EveningStatus::Ended: {
        const QDateTime end = localTime(*evening.info.endedAtMs);
        const bool sameDay = end.date() == localTime(evening.info.startedAtMs).date();
        text = end.toString(sameDay ? QStringLiteral("HH:mm") : QStringLiteral("dd.MM.yyyy HH:mm"));
        break;
    }
    case EveningStatus::Open:
        return QStringLiteral("läuft");
    case EveningStatus::NotEnded:
        text = QStringLiteral("nicht beendet");
        break;
    }
    return evening.info.continued > 0 ? text + QStringLiteral(", fortgesetzt") : text;
}

QString continuedTip(const EveningInfo& info)
{
    if (info.continued == 0) {
        return {};
    }
    const QString times = info.continued == 1 ? QStringLiteral("einmal")
                                              : QStringLiteral("%1-mal").arg(GermanText::whole(info.continued));
    if (!info.continuedAtMs) {
        return QStringLiteral("%1 fortgesetzt").arg(times);
    }
    const QDateTime at = localTime(*info.continuedAtMs);
    return QStringLiteral("%1 fortgesetzt, zuletzt am %2 um %3")
        .arg(times, at.toString(QStringLiteral("dd.MM.yyyy")), at.toString(QStringLiteral("HH:mm")));
}

enum Column { Table, Date, Start, End, Coups, Bets, Hits, Staked, Won, Net, Balance, Columns };

}  // namespace

EveningsWindow::EveningsWindow(JournalSource journal, QWidget* parent)
    : QWidget(parent, Qt::Window), source_(std::move(journal))
{
    setObjectName(QStringLiteral("EveningsWindow"));
    setWindowTitle(QStringLiteral("Tavolix – Abende"));
    setFont(Appearance::windowFont());

    table_ = new QTableWidget(0, Columns, this);
    table_->setObjectName(QStringLiteral("EveningList"));
    table_->setHorizontalHeaderLabels({QStringLiteral("Tisch"), QStringLiteral("Datum"), QStringLiteral("Beginn"),
                                       QStringLiteral("Ende"), QStringLiteral("Coups"), QStringLiteral("Sätze"), QStringLiteral("Treffer"),
                                       QStringLiteral("Gesetzt"), QStringLiteral("Gewonnen"),
                                       QStringLiteral("Ergebnis"), QStringLiteral("Saldo")});
    table_->verticalHeader()->hide();
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(false);
    connect(table_, &QTableWidget::itemSelectionChanged, this, &EveningsWindow::choiceChanged);
    connect(table_, &QTableWidget::cellDoubleClicked, this, &EveningsWindow::continueChosen);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("EveningFolder"));
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    save_ = new QPushButton(QStringLiteral("Permanenz speichern…"), this);
    save_->setObjectName(QStringLiteral("SavePermanence"));
    connect(save_, &QPushButton::clicked, this, &EveningsWindow::savePermanenceClicked);
    continue_ = new QPushButton(QStringLiteral("Fortsetzen"), this);
    continue_->setObjectName(QStringLiteral("ContinueEvening"));
    connect(continue_, &QPushButton::clicked, this, &EveningsWindow::continueChosen);
    delete_ = new QPushButton(QStringLiteral("Löschen…"), this);
    delete_->setObjectName(QStringLiteral("DeleteEvening"));
    connect(delete_, &QPushButton::clicked, this, &EveningsWindow::deleteClicked);
    auto* close = new QPushButton(QStringLiteral("Schließen"), this);
    close->setObjectName(QStringLiteral("CloseEvenings"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Esc closes it as it closes a dialog.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);
    escape->setContext(Qt::WidgetWithChildrenShortcut);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(continue_);
    buttons->addWidget(save_);
    buttons->addWidget(delete_);
    buttons->addStretch(1);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_, 1);
    layout->addWidget(status_);
    layout->addLayout(buttons);
    resize(720, 360);
    choiceChanged();
}

void EveningsWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    reload();
}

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
    const std::optional<std::int64_t> chosen = chosenEvening();
    evenings_.clear();
    if (EveningJournal* journal = this->journal()) {
        try {
            evenings_ = journal->list();
            status_->setText(QStringLiteral("Die Abende werden in %1 aufgezeichnet.")
                                 .arg(PathText::shown(journal->file())));
        } catch (const JournalError& error) {
            status_->setText(QStringLiteral("Die Abende können nicht gelesen werden: %1.")
                                 .arg(JournalMessage::german(error.failure())));
        }
    }

    table_->setRowCount(static_cast<int>(evenings_.size()));
    for (int row = 0; row < table_->rowCount(); ++row) {
        const EveningSummary& evening = evenings_[static_cast<std::size_t>(row)];
        const EveningFigures& f = evening.figures;
        const QDateTime start = localTime(evening.info.startedAtMs);
        const QString texts[Columns] = {
            GermanText::whole(evening.info.table),
            start.toString(QStringLiteral("dd.MM.yyyy")),
            start.toString(QStringLiteral("HH:mm")),
            endText(evening),
            GermanText::whole(static_cast<std::int64_t>(f.coups)),
            GermanText::whole(static_cast<std::int64_t>(f.bets)),
            GermanText::whole(static_cast<std::int64_t>(f.hits)),
            GermanText::whole(f.piecesStaked),
            GermanText::whole(f.piecesWon),
            GermanText::signedWhole(f.net),
            GermanText::whole(f.finalBalance),
        };
        for (int column = 0; column < Columns; ++column) {
            auto* item = new QTableWidgetItem(texts[column]);
            if (column >= Coups || column == Table) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            if (column == End) {
                item->setToolTip(continuedTip(evening.info));
            }
            table_->setItem(row, column, item);
        }
        if (chosen && evening.info.id == *chosen) {
            table_->selectRow(row);
        }
    }
    if (!chosen && table_->rowCount() > 0) {
        table_->selectRow(0);
    }
    choiceChanged();
}

const EveningSummary* EveningsWindow::chosenSummary() const
{
    const QModelIndexList rows = table_->selectionModel()->selectedRows();
    if (rows.isEmpty() || rows.front().row() < 0 || rows.front().row() >= static_cast<int>(evenings_.size())) {
        return nullptr;
    }
    return &evenings_[static_cast<std::size_t>(rows.front().row())];
}

std::optional<std::int64_t> EveningsWindow::chosenEvening() const
{
    const EveningSummary* chosen = chosenSummary();
    return chosen != nullptr ? std::optional<std::int64_t>(chosen->info.id) : std::nullopt;
}

void EveningsWindow::choiceChanged()
{
    const EveningSummary* chosen = chosenSummary();
    save_->setEnabled(chosen != nullptr);
    delete_->setEnabled(chosen != nullptr);
    // As the list was read; continueChosen() asks again.
    continue_->setEnabled(chosen != nullptr && chosen->status != EveningStatus::Open);
}

void EveningsWindow::continueChosen()
{
    const EveningSummary* chosen = chosenSummary();
    EveningJournal* journal = this->journal();
    if (chosen == nullptr || journal == nullptr) {
        return;
    }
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
    Q_EMIT continueRequested(evening);
    reload();  // it runs now wherever it was taken up
}

void EveningsWindow::savePermanenceClicked()
{
    const std::optional<std::int64_t> evening = chosenEvening();
    if (!evening) {
        return;
    }
    const int row = table_->currentRow();
    const QDateTime start = localTime(evenings_[static_cast<std::size_t>(row)].info.startedAtMs);
    const QString suggested =
        SuggestedFile::named(QStringLiteral("abend-%1.txt").arg(start.toString(QStringLiteral("yyyy-MM-dd-HHmm"))));
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Permanenz speichern"), suggested,
                                                      QStringLiteral("Permanenz (*.txt);;Alle Dateien (*)"));
    if (!path.isEmpty()) {
        savePermanence(path);
    }
}

bool EveningsWindow::savePermanence(const QString& path)
{
    const std::optional<std::int64_t> evening = chosenEvening();
    EveningJournal* journal = this->journal();
    if (!evening || journal == nullptr) {
        return false;
    }
    QString failure;
    try {
        const std::optional<EveningInfo> info = journal->info(*evening);
        if (!info) {
            failure = QStringLiteral("Der Abend ist nicht mehr aufgezeichnet");
        } else {
            const std::string text = PermanenceExport::text(*info, journal->actions(*evening));
            // Written beside the target and renamed over it: a file that
            // cannot be written completely leaves the old one untouched.
            QSaveFile file(path);
            if (!file.open(QIODevice::WriteOnly)
                || file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())
                || !file.commit()) {
                failure = JournalMessage::fileNotWritten(path, file);
            }
        }
    } catch (const JournalError& error) {
        failure = QStringLiteral("Der Abend kann nicht gelesen werden: %1").arg(JournalMessage::german(error.failure()));
    }
    if (!failure.isEmpty()) {
        ErrorBox::show(this, failure);
        return false;
    }
    return true;
}

QString EveningsWindow::deleteQuestion(const QDateTime& start, std::uint64_t coups)
{
    return QStringLiteral("Den Abend vom %1 um %2 (%3) löschen? Das kann nicht zurückgenommen werden.")
        .arg(start.toString(QStringLiteral("dd.MM.yyyy")), start.toString(QStringLiteral("HH:mm")),
             GermanText::counted(static_cast<std::int64_t>(coups), QStringLiteral("Coup"), QStringLiteral("Coups")));
}

void EveningsWindow::deleteClicked()
{
    const std::optional<std::int64_t> evening = chosenEvening();
    EveningJournal* journal = this->journal();
    if (!evening || journal == nullptr) {
        return;
    }
    const EveningSummary& summary = evenings_[static_cast<std::size_t>(table_->currentRow())];
    const QString running = QStringLiteral("Dieser Abend läuft noch und kann nicht gelöscht werden");
    try {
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
    const QDateTime start = localTime(summary.info.startedAtMs);
    QMessageBox question(QMessageBox::Question, ErrorBox::Title, deleteQuestion(start, summary.figures.coups),
                         QMessageBox::Yes | QMessageBox::No, this);
    question.setObjectName(QStringLiteral("DeleteQuestion"));
    question.button(QMessageBox::Yes)->setText(QStringLiteral("Löschen"));
    question.button(QMessageBox::No)->setText(QStringLiteral("Behalten"));
    question.setDefaultButton(QMessageBox::No);
    if (question.exec() != QMessageBox::Yes) {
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
    table_->clearSelection();
    reload();
}

}  // namespace tavolix
