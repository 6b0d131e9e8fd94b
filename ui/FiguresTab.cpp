// SPDX-License-Identifier: GPL-3.0-or-later
#include "FiguresTab.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavolix {

namespace {

// A cell that sorts by its number, whatever text it shows; equal ones by
// the number of their rows' first cells, so that the order of a sorted
// table does not depend on the order before.
class NumberItem : public QTableWidgetItem {
public:
    using QTableWidgetItem::QTableWidgetItem;

    bool operator<(const QTableWidgetItem& other) const override
    {
        // A cell filled by setText() alone has nothing under Qt::UserRole; toLongLong() then gives
        // 0, so such cells tie and are ordered by their rows' first cells.
        const qint64 mine = data(Qt::UserRole).toLongLong();
        const qint64 theirs = other.data(Qt::UserRole).toLongLong();
        // An item outside a table has no row to look up, so the comparison ends with the numbers
        // then, and equal ones give false both ways.
        if (mine != theirs || tableWidget() == nullptr || other.tableWidget() == nullptr) {
            return mine < theirs;
        }
        // Two cells of 30 in rows whose first cells hold 7 and 12 compare as 7 < 12. In column 0
        // an equal pair meets the same numbers again and stays a tie.
        return tableWidget()->item(row(), 0)->data(Qt::UserRole).toLongLong()
               < other.tableWidget()->item(other.row(), 0)->data(Qt::UserRole).toLongLong();
    }
};

}  // namespace

FiguresTab::FiguresTab(const QString& name, const QString& sentence, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(name);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(8, 8, 8, 8);
    sentence_ = new QLabel(sentence, this);
    sentence_->setObjectName(name + QStringLiteral("Meaning"));
    sentence_->setWordWrap(true);
    layout_->addWidget(sentence_);
}

void FiguresTab::holdSpanRow(QWidget* row)
{
    // Inserting the row into this layout also makes the page its parent, so the parent tells
    // whether it is already here. Index 0 puts it above the sentence, which the constructor added.
    if (row->parentWidget() != this) {
        layout_->insertWidget(0, row);
    }
}

void FiguresTab::setSentence(const QString& sentence)
{
    sentence_->setText(sentence);
}

QLabel* FiguresTab::addFigure(const QString& name, const QString& caption, const QString& tooltip)
{
    // The form joins the page's layout with the first figure, below whatever was added before it;
    // later figures go into the same form, even after a table.
    if (form_ == nullptr) {
        form_ = new QFormLayout;
        form_->setVerticalSpacing(2);
        layout_->addLayout(form_);
    }
    auto* value = new QLabel(this);
    value->setObjectName(name);
    value->setWordWrap(true);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value->setToolTip(tooltip);
    auto* label = new QLabel(caption, this);
    label->setToolTip(tooltip);
    form_->addRow(label, value);
    return value;
}

QTableWidget* FiguresTab::addTable(const QString& name, const QStringList& headers, int rows)
{
    auto* table = new QTableWidget(rows, static_cast<int>(headers.size()), this);
    table->setObjectName(name);
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Widths fitted once to the headers: fitting them to the contents on
    // every change of a cell would measure every cell again.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 4);
    // Every cell gets its item here, because setNumber() and setText() use item(row, column)
    // without a null check. All are NumberItems, so a sort on any column goes through their
    // comparison.
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < headers.size(); ++column) {
            auto* item = new NumberItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(row, column, item);
        }
    }
    layout_->addWidget(table, 1);
    return table;
}

void FiguresTab::fitColumns(QTableWidget* table)
{
    table->resizeColumnsToContents();
}

void FiguresTab::setNumber(QTableWidget* table, int row, int column, qint64 value, const QString& text)
{
    // Fetched once: in a table that keeps itself sorted, storing the number can move the row, and
    // a second lookup could return another cell. Without a text the number shows ungrouped, 1025
    // as "1025".
    QTableWidgetItem* item = table->item(row, column);
    item->setData(Qt::UserRole, value);
    item->setText(text.isEmpty() ? QString::number(value) : text);
}

void FiguresTab::setText(QTableWidget* table, int row, int column, const QString& text)
{
    table->item(row, column)->setText(text);
}

}  // namespace tavolix
