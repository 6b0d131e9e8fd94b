// SPDX-License-Identifier: GPL-3.0-or-later
#include "EveningListModel.h"

#include <algorithm>
#include <cstdint>

#include <QDateTime>

#include "GermanText.h"
#include "journal/PlayedDay.h"

namespace tavolix {

namespace {

// The end, or why there is none; a continued evening ends with its last
// end, which may fall on a later day than its start.
QString endText(const EveningSummary& evening)
{
    QString text;
    switch (evening.status) {
    case EveningStatus::Ended: {
        // An ended evening must carry endedAtMs, which is read here without asking. The comparison
        // is by local calendar day: begun at 21:00 and ended at 23:40 it shows "23:40", ended at
        // 01:15 it shows the next day's date as well.
        const QDateTime end = GermanText::localTime(*evening.info.endedAtMs);
        const bool sameDay = end.date() == GermanText::localTime(evening.info.startedAtMs).date();
        text = end.toString(sameDay ? QStringLiteral("HH:mm") : QStringLiteral("dd.MM.yyyy HH:mm"));
        break;
    }
    case EveningStatus::Open:
        // Returns past the suffix below: a running evening shows only this word, even when it was
        // continued.
        return QStringLiteral("läuft");
    case EveningStatus::NotEnded:
        text = QStringLiteral("nicht beendet");
        break;
    }
    return evening.info.continued > 0 ? text + QStringLiteral(", fortgesetzt") : text;
}

// Says how often an evening was continued, 1 as "einmal" and 3 as "3-mal", and when last if that
// moment is known. Empty for 0, which importedTip() uses to leave out its separator.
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
    const QDateTime at = GermanText::localTime(*info.continuedAtMs);
    return QStringLiteral("%1 fortgesetzt, zuletzt am %2 um %3")
        .arg(times, GermanText::date(at), GermanText::clock(at));
}

// An imported evening shows where and when the file says it was played
// (a date that names a day as every other date of the list); it has no
// start or end of its own, unless it was continued and runs now.
QString importedText(const EveningSummary& evening, int column)
{
    const EveningInfo& info = evening.info;
    switch (column) {
    case EveningListModel::Table:
        return info.casinoTable.empty() ? QStringLiteral("–") : QString::fromStdString(info.casinoTable);
    case EveningListModel::Date:
        // A date PlayedDay can read is shown in the list's form; other text stands as the file has
        // it, and a dash stands for none.
        if (const std::optional<int> day = PlayedDay::parse(info.playedOn)) {
            return QString::fromStdString(PlayedDay::german(*day));
        }
        return info.playedOn.empty() ? QStringLiteral("–") : QString::fromStdString(info.playedOn);
    case EveningListModel::Start:
        return QStringLiteral("–");
    // In practice the End column: cellText() sends only columns up to End, and the three before it
    // are handled above.
    default:
        return evening.status == EveningStatus::Open ? QStringLiteral("läuft") : QStringLiteral("importiert");
    }
}

QString importedTip(const EveningInfo& info)
{
    const QDateTime at = GermanText::localTime(info.startedAtMs);
    // The parts are joined one after another, not filled into one pattern, so a "%1" in a file
    // name is out of reach of a later arg(). With everything known the tip reads casino, dash,
    // import moment, file, then "; " and the continuations.
    QString tip = QStringLiteral("Importiert am %1 um %2")
                      .arg(GermanText::date(at), GermanText::clock(at));
    if (!info.sourceFile.empty()) {
        tip += QStringLiteral(" aus „%1“").arg(QString::fromStdString(info.sourceFile));
    }
    if (!info.casino.empty()) {
        tip = QString::fromStdString(info.casino) + QStringLiteral(" – ") + tip;
    }
    const QString continued = continuedTip(info);
    return continued.isEmpty() ? tip : tip + QStringLiteral("; ") + continued;
}

// What a column sorts by: numbers as numbers, the table of an evening
// played here before the casino tables of imported ones.
QVariant sortValue(const EveningSummary& evening, int column, std::int64_t dateKey)
{
    const EveningInfo& info = evening.info;
    const EveningFigures& f = evening.figures;
    const bool known = evening.figuresKnown;
    switch (column) {
    case EveningListModel::Table:
        // The first digit separates the groups, "0" for tables here and "1" for imported ones.
        // Padding to three digits makes text order follow number order: table 9 gives "0009" and
        // table 10 "0010", while an unpadded "010" would come before "09". Lower case keeps
        // capitals from splitting the names.
        return info.imported ? QStringLiteral("1") + QString::fromStdString(info.casinoTable).toLower()
                             : QStringLiteral("0%1").arg(info.table, 3, 10, QLatin1Char('0'));
    case EveningListModel::Date:
        return QVariant::fromValue<qint64>(dateKey);
    case EveningListModel::Start:
        // Sorts by time of day alone, whatever the date; -1 puts imported evenings, which show a
        // dash, before midnight, which is 0.
        return QVariant::fromValue<qint64>(
            info.imported ? -1 : GermanText::localTime(info.startedAtMs).time().msecsSinceStartOfDay());
    case EveningListModel::End:
        // Running and unfinished evenings after every ended one.
        return QVariant::fromValue<qint64>(evening.status == EveningStatus::Open       ? INT64_MAX
                                           : evening.status == EveningStatus::NotEnded ? INT64_MAX - 1
                                                                                       : info.endedAtMs.value_or(0));
    case EveningListModel::Coups:
        // A count starts at 0, so -1 sets an evening not played yet apart from one with no coups.
        return QVariant::fromValue<qint64>(known ? static_cast<qint64>(f.coups) : -1);
    case EveningListModel::Bets:
        return QVariant::fromValue<qint64>(known ? static_cast<qint64>(f.bets) : -1);
    case EveningListModel::Hits:
        return QVariant::fromValue<qint64>(known ? static_cast<qint64>(f.hits) : -1);
    case EveningListModel::Staked:
        return QVariant::fromValue<qint64>(known ? f.piecesStaked : -1);
    case EveningListModel::Won:
        return QVariant::fromValue<qint64>(known ? f.piecesWon : -1);
    case EveningListModel::Net:
        // The net result can itself be below zero, so -1 would be mixed in with real losses; the
        // smallest 64-bit number sorts before them.
        return QVariant::fromValue<qint64>(known ? f.net : INT64_MIN);
    case EveningListModel::Balance:
        return QVariant::fromValue<qint64>(known ? f.finalBalance : INT64_MIN);
    default:
        return {};
    }
}

QString cellText(const EveningSummary& evening, int column)
{
    const EveningFigures& f = evening.figures;
    // Relies on the order of the enum: Table to End are worded in their own way for an imported
    // evening, while the figures from Coups on are shown alike for both kinds.
    if (evening.info.imported && column <= EveningListModel::End) {
        return importedText(evening, column);
    }
    switch (column) {
    case EveningListModel::Table:
        return GermanText::whole(evening.info.table);
    case EveningListModel::Date:
        return GermanText::date(GermanText::localTime(evening.info.startedAtMs));
    case EveningListModel::Start:
        return GermanText::clock(GermanText::localTime(evening.info.startedAtMs));
    case EveningListModel::End:
        return endText(evening);
    case EveningListModel::Coups:
        return GermanText::whole(static_cast<std::int64_t>(f.coups));
    case EveningListModel::Bets:
        return GermanText::whole(static_cast<std::int64_t>(f.bets));
    case EveningListModel::Hits:
        return GermanText::whole(static_cast<std::int64_t>(f.hits));
    case EveningListModel::Staked:
        return GermanText::whole(f.piecesStaked);
    case EveningListModel::Won:
        return GermanText::whole(f.piecesWon);
    case EveningListModel::Net:
        return GermanText::signedWhole(f.net);
    case EveningListModel::Balance:
        return GermanText::whole(f.finalBalance);
    default:
        return {};
    }
}

}  // namespace

EveningListModel::EveningListModel(QObject* parent) : QAbstractTableModel(parent) {}

void EveningListModel::setEvenings(std::vector<EveningSummary> evenings)
{
    // The view must not see the two vectors out of step, so both are replaced between the begin
    // and the end of the reset. The evenings have to come with the highest id first: place()
    // searches by halves, and nothing here sorts them.
    beginResetModel();
    evenings_ = std::move(evenings);
    dateKeys_.clear();
    dateKeys_.reserve(evenings_.size());
    for (const EveningSummary& evening : evenings_) {
        dateKeys_.push_back(PlayedDay::sortKey(evening.info));
    }
    endResetModel();
}

std::vector<EveningSummary>::const_iterator EveningListModel::place(std::int64_t id) const
{
    // The comparison is turned round for descending ids. With 9, 7, 4 in the list, 7 gives row 1,
    // 5 gives row 2 (before the 4), 12 gives row 0 and 2 gives the end.
    return std::lower_bound(evenings_.begin(), evenings_.end(), id,
                            [](const EveningSummary& evening, std::int64_t wanted) { return evening.info.id > wanted; });
}

int EveningListModel::rowOf(std::int64_t id) const
{
    const auto found = place(id);
    // place() also answers for an id that is not in the list, so the id found there is compared;
    // the end is tested first since it cannot be read.
    return found != evenings_.end() && found->info.id == id ? static_cast<int>(found - evenings_.begin()) : -1;
}

void EveningListModel::update(const EveningSummary& evening)
{
    const int row = static_cast<int>(place(evening.info.id) - evenings_.begin());
    // rowOf() gives -1 for a new id, which no insertion row equals, so equality means the evening
    // is already there.
    if (rowOf(evening.info.id) == row) {
        evenings_[static_cast<std::size_t>(row)] = evening;
        dateKeys_[static_cast<std::size_t>(row)] = PlayedDay::sortKey(evening.info);
        Q_EMIT dataChanged(index(row, 0), index(row, Columns - 1));
        return;
    }
    // Announced before either vector grows, as Qt requires. Both get their entry at the same row,
    // which keeps dateKeys_ matched to evenings_ and the ids in order.
    beginInsertRows({}, row, row);
    evenings_.insert(evenings_.begin() + row, evening);
    dateKeys_.insert(dateKeys_.begin() + row, PlayedDay::sortKey(evening.info));
    endInsertRows();
}

const EveningSummary* EveningListModel::evening(int row) const
{
    return row >= 0 && row < rowCount() ? &evenings_[static_cast<std::size_t>(row)] : nullptr;
}

int EveningListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(evenings_.size());
}

int EveningListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Columns;
}

QVariant EveningListModel::data(const QModelIndex& index, int role) const
{
    // An invalid index has row -1, so evening() gives null and the answer is an empty value.
    const EveningSummary* shown = evening(index.row());
    if (shown == nullptr || index.column() < 0 || index.column() >= Columns) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        // Empty until the evening is played (EveningsWindow fills them in).
        if (index.column() >= Coups && !shown->figuresKnown) {
            return QString();
        }
        return cellText(*shown, index.column());
    case Qt::TextAlignmentRole:
        if (index.column() >= Coups || index.column() == Table) {
            return static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
        }
        return {};
    case SortRole:
        // The key was made along with the row in setEvenings() or update(), so the row checked
        // above is valid for both vectors.
        return sortValue(*shown, index.column(), dateKeys_[static_cast<std::size_t>(index.row())]);
    case Qt::ToolTipRole:
        if (shown->info.imported && index.column() <= End) {
            return importedTip(shown->info);
        }
        return index.column() == End ? QVariant(continuedTip(shown->info)) : QVariant();
    default:
        return {};
    }
}

QVariant EveningListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The titles stand in the order of the Column enum and have to be moved along with it.
    static const char* const titles[Columns] = {"Tisch",   "Datum",    "Beginn",   "Ende",     "Coups", "Sätze",
                                                "Treffer", "Gesetzt",  "Gewonnen", "Ergebnis", "Saldo"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= Columns) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    return QString::fromUtf8(titles[section]);
}

}  // namespace tavolix
