// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include <QAbstractTableModel>

#include "journal/EveningJournal.h"

namespace tavolix {

// The evenings of the list of the evenings as rows of a table, newest
// (highest id) first: table, date, start, end, coups, bets, hits, pieces
// staked and won, net result and final balance (empty for an evening not
// played yet, EveningSummary::figuresKnown). The texts are made when the
// view asks for them, so that a journal of years costs only its visible
// rows to show. SortRole gives what a column sorts by (a proxy model
// sorts the view): the date column by the day the evening was played
// (PlayedDay), the counts and pieces as numbers.
class EveningListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Table, Date, Start, End, Coups, Bets, Hits, Staked, Won, Net, Balance, Columns };
    static constexpr int SortRole = Qt::UserRole;

    explicit EveningListModel(QObject* parent = nullptr);

    // All evenings anew, newest first, in one reset.
    void setEvenings(std::vector<EveningSummary> evenings);
    // One evening as it stands now: its row changes, or it gets one in its
    // place when it is new to the list.
    void update(const EveningSummary& evening);

    // The evening of `row`, or null.
    const EveningSummary* evening(int row) const;
    // The row of an evening, or -1.
    int rowOf(std::int64_t id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // Where an evening with this id stands or would stand.
    std::vector<EveningSummary>::const_iterator place(std::int64_t id) const;

    std::vector<EveningSummary> evenings_;
    // PlayedDay::sortKey() of each, made once: a sort asks for it about
    // log2(rows) times a row.
    std::vector<std::int64_t> dateKeys_;
};

}  // namespace tavolix
