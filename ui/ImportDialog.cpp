// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImportDialog.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "GermanText.h"
#include "core/Bank.h"
#include "journal/SessionImport.h"
#include "sim/PermanenceInput.h"

namespace tavolix {

namespace {

// Takes a half-open range and writes it with single spaces, a reset mark as "R", for example "17 R
// 0 32". An empty range gives an empty text.
QString numbersText(std::vector<Number>::const_iterator from, std::vector<Number>::const_iterator to)
{
    QStringList texts;
    for (auto n = from; n != to; ++n) {
        texts << (*n == PermanenceText::ResetMark ? QStringLiteral("R") : QString::number(*n));
    }
    return texts.join(QLatin1Char(' '));
}

QString firstNumbers(const std::vector<Number>& numbers)
{
    // The cap keeps the iterator inside a short list: of three numbers all three are shown. Resets
    // count towards the limit here, unlike in coupsIn(). The type is spelled out because std::min
    // needs both arguments to have the same one.
    return numbersText(numbers.begin(), numbers.begin() + std::min<std::ptrdiff_t>(ImportDialog::Shown,
                                                                               std::ssize(numbers)));
}

QString lastNumbers(const std::vector<Number>& numbers)
{
    // Counts back from the end but keeps the order of the file, so the last number shown is the
    // last in the list.
    return numbersText(numbers.end() - std::min<std::ptrdiff_t>(ImportDialog::Shown, std::ssize(numbers)),
                       numbers.end());
}

// The coups of a session: its numbers without its resets.
std::int64_t coupsIn(const PermanenceSession& session)
{
    return std::count_if(session.numbers.begin(), session.numbers.end(),
                         [](Number n) { return n != PermanenceText::ResetMark; });
}

QTableWidgetItem* fixedItem(const QString& text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* item = new QTableWidgetItem(text);
    // Clears only the editing flag, so the cell can still be selected.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setTextAlignment(alignment);
    return item;
}

}  // namespace

ImportDialog::ImportDialog(const QString& path, std::vector<PermanenceSession> sessions, const QStringList& warnings,
                           QWidget* parent)
    : QDialog(parent), fileName_(QFileInfo(path).fileName()), sessions_(std::move(sessions))
{
    setObjectName(QStringLiteral("ImportDialog"));
    setWindowTitle(QStringLiteral("Permanenz importieren"));

    std::int64_t numbers = 0;
    for (const PermanenceSession& session : sessions_) {
        numbers += coupsIn(session);
    }
    auto* summary = new QLabel(
        QStringLiteral("„%1“ enthält %2 in %3. Jeder Abschnitt wird ein beendeter Abend, über den das System gespielt wird.")
            .arg(fileName_,
                 GermanText::counted(numbers, QStringLiteral("Zahl"), QStringLiteral("Zahlen")),
                 GermanText::counted(std::ssize(sessions_), QStringLiteral("Abschnitt"), QStringLiteral("Abschnitten"))),
        this);
    summary->setWordWrap(true);

    // Which end is the newest: the ends of the whole file.
    auto* order = new QGroupBox(QStringLiteral("Welches Ende ist das neueste?"), this);
    auto* orderLayout = new QFormLayout(order);
    const std::vector<Number>& head = sessions_.front().numbers;
    const std::vector<Number>& tail = sessions_.back().numbers;
    orderLayout->addRow(QStringLiteral("Anfang der Datei:"), new QLabel(firstNumbers(head), order));
    orderLayout->addRow(QStringLiteral("Ende der Datei:"), new QLabel(lastNumbers(tail), order));
    auto* oldestFirst = new QRadioButton(QStringLiteral("Die Datei beginnt mit der ä&ltesten Zahl"), order);
    oldestFirst->setChecked(true);
    newestFirst_ = new QRadioButton(QStringLiteral("Die Datei beginnt mit der &neuesten Zahl"), order);
    newestFirst_->setObjectName(QStringLiteral("NewestFirst"));
    orderLayout->addRow(oldestFirst);
    orderLayout->addRow(newestFirst_);

    table_ = new QTableWidget(static_cast<int>(sessions_.size()), Columns, this);
    table_->setObjectName(QStringLiteral("ImportSessions"));
    table_->setHorizontalHeaderLabels({QStringLiteral("Coups"), QStringLiteral("Spielbank"), QStringLiteral("Tisch"),
                                       QStringLiteral("Datum"), QStringLiteral("Erste Zahlen"),
                                       QStringLiteral("Letzte Zahlen")});
    table_->verticalHeader()->hide();
    table_->setToolTip(QStringLiteral("Spielbank, Tisch und Datum lassen sich ändern (Doppelklick oder F2)."));
    for (int row = 0; row < table_->rowCount(); ++row) {
        const PermanenceSession& session = sessions_[static_cast<std::size_t>(row)];
        table_->setItem(row, Coups, fixedItem(GermanText::whole(coupsIn(session)), Qt::AlignRight | Qt::AlignVCenter));
        table_->setItem(row, Casino, new QTableWidgetItem(QString::fromStdString(session.casino)));
        table_->setItem(row, Table, new QTableWidgetItem(QString::fromStdString(session.table)));
        table_->setItem(row, Date, new QTableWidgetItem(QString::fromStdString(session.date)));
        table_->setItem(row, First, fixedItem(firstNumbers(session.numbers)));
        table_->setItem(row, Last, fixedItem(lastNumbers(session.numbers)));
    }
    table_->setWordWrap(false);
    table_->horizontalHeader()->setStretchLastSection(true);
    fitColumns();
    connect(table_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Wider for a longer text, never narrower under the player's hands.
        const int before = table_->columnWidth(item->column());
        table_->resizeColumnToContents(item->column());
        table_->setColumnWidth(item->column(), std::max(before, table_->columnWidth(item->column())));
    });

    startBalance_ = new QSpinBox(this);
    startBalance_->setObjectName(QStringLiteral("ImportStartBalance"));
    startBalance_->setRange(1, 1'000'000'000);
    startBalance_->setValue(Bank::DefaultStartBalance);
    startBalance_->setGroupSeparatorShown(true);
    auto* balanceForm = new QFormLayout;
    balanceForm->addRow(QStringLiteral("&Anfangssaldo (Stücke):"), startBalance_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Importieren"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(order);
    layout->addWidget(table_, 1);
    layout->addLayout(balanceForm);
    if (!warnings.isEmpty()) {
        auto* notes = new QLabel(QStringLiteral("Hinweis: ") + warnings.join(QStringLiteral("\nHinweis: ")), this);
        notes->setObjectName(QStringLiteral("ImportWarnings"));
        notes->setWordWrap(true);
        layout->addWidget(notes);
    }
    layout->addWidget(buttons);
    resize(640, 420);
}

void ImportDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    fitColumns();  // in the font and style the dialog is shown with
}

void ImportDialog::fitColumns()
{
    table_->resizeColumnsToContents();
}

std::vector<ImportedEvening> ImportDialog::evenings(std::int64_t atMs) const
{
    std::vector<PermanenceSession> sessions = sessions_;
    for (std::size_t row = 0; row < sessions.size(); ++row) {
        const auto text = [&](int column) {
            const QTableWidgetItem* item = table_->item(static_cast<int>(row), column);
            return item != nullptr ? item->text().trimmed().toStdString() : std::string();
        };
        sessions[row].casino = text(Casino);
        sessions[row].table = text(Table);
        sessions[row].date = text(Date);
    }
    if (newestFirst_->isChecked()) {
        PermanenceInput::turnRound(sessions);
    }
    std::vector<ImportedEvening> evenings;
    evenings.reserve(sessions.size());
    for (const PermanenceSession& session : sessions) {
        evenings.push_back(SessionImport::evening(session, startBalance_->value(), atMs));
        evenings.back().sourceFile = fileName_.toStdString();
    }
    return evenings;
}

}  // namespace tavolix
