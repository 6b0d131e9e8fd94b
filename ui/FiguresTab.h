// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include "stats/SpanFigures.h"

class QFormLayout;
class QLabel;
class QTableWidget;
class QVBoxLayout;

namespace tavolix {

// A page of the statistics window that shows the figures of the span the
// player chose: one plain sentence on what they mean at its top, then its
// figures, each with a tooltip that says what it means and how it is
// computed (FigureText::tooltip()).
class FiguresTab : public QWidget {
    Q_OBJECT

public:
    FiguresTab(const QString& name, const QString& sentence, QWidget* parent);

    virtual void showFigures(const SpanFigures& figures) = 0;
    // The row that chooses the span, above the page's sentence while the
    // page is shown (the window moves it to the page in front).
    void holdSpanRow(QWidget* row);

protected:
    void setSentence(const QString& sentence);
    // A figure in the page's form: a caption and a selectable value.
    QLabel* addFigure(const QString& name, const QString& caption, const QString& tooltip);
    // A read-only table that the player can sort by a click on a header.
    QTableWidget* addTable(const QString& name, const QStringList& headers, int rows);
    // Fits the columns to what the table holds now, its headers with their
    // sort indicators included: once it is filled, not on every change.
    static void fitColumns(QTableWidget* table);
    // A number as a table cell that sorts as a number.
    static void setNumber(QTableWidget* table, int row, int column, qint64 value, const QString& text = {});
    static void setText(QTableWidget* table, int row, int column, const QString& text);

    QVBoxLayout* layout() const { return layout_; }

private:
    QVBoxLayout* layout_;
    QLabel* sentence_;
    QFormLayout* form_ = nullptr;
};

}  // namespace tavolix
