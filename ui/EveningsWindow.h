// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include <QDateTime>
#include <QWidget>

#include "EveningFiles.h"
#include "journal/EveningJournal.h"

class QLabel;
class QPushButton;
class QSortFilterProxyModel;
class QTimer;
class QTableView;

namespace tavolix {

class EveningListModel;

// The player's past evenings, newest first, as the journal holds them:
// table, date, start and end, coups, bets, hits, pieces staked and won, net
// result and final balance. A chosen evening can be exported (as a
// permanence file for the simulator, or coup by coup as CSV, plain or for
// Excel), printed as a permanence sheet or saved as PDF, deleted after a
// question, or continued
// ("Fortsetzen" or a double click) when no running program has it open.
// "Importieren…" turns a permanence file into evenings of their own.
//
// With years of evenings it never holds the program up: the rows are an
// EveningListModel, reset once per reading; the journal plays each ended
// evening once (EveningSummaryCache), and those it has not played yet get
// their figures in short slices after the list is shown. While shown, it
// follows the evenings the tables play (follow()).
//
// It reads through the journal the main window records into: a second
// journal of the same file would be a second user of it, and the main
// window's own evening is then known to be its own.
class EveningsWindow : public QWidget {
    Q_OBJECT

public:
    // `journal` gives the main window's journal, or null when it cannot be
    // opened now.
    using JournalSource = std::function<EveningJournal*()>;
    explicit EveningsWindow(JournalSource journal, QWidget* parent = nullptr);

    // Reads the evenings from the journal again.
    void reload();
    // An evening was played on (at a table of this program): its row shows
    // it as the journal holds it now, while the list is shown.
    void follow(std::int64_t evening);

    // The evening chosen in the list, if any.
    std::optional<std::int64_t> chosenEvening() const;
    // What "Exportieren…" writes (EveningFiles::ExportForm).
    using ExportForm = EveningFiles::ExportForm;
    // The file types of the dialog, in its order.
    static QStringList exportFilters();

    // Writes the chosen evening to `path` in `form`; false, after an error
    // box, when that failed.
    bool exportChosen(const QString& path, ExportForm form);

    // Writes the chosen evening's permanence sheet as a PDF file; false,
    // after an error box, when that failed.
    bool saveSheetPdf(const QString& path);
    // Imports a permanence file as evenings after asking how (ImportDialog),
    // and shows the newest of them chosen; their ids.
    std::vector<std::int64_t> importFile(const QString& path);


    // "Fortsetzen" or a double click on a row: continueRequested() for the
    // chosen evening, unless it is open in a running program (said in an
    // error box) or nothing is chosen.
    void continueChosen();

Q_SIGNALS:
    // The player wants to play on in this evening; whoever opens a table
    // for it continues it (EveningRecorder::continueEvening()).
    void continueRequested(qint64 evening);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // "Exportieren…": a file dialog, then exportChosen() in the form of the
    // file type chosen there.
    void exportClicked();
    // "Drucken…": the print preview of the chosen evening's sheet.
    void printClicked();
    // "Als PDF speichern…": a file dialog, then saveSheetPdf().
    void savePdfClicked();
    // "Importieren…": a file dialog, then importFile().
    void importClicked();
    // "Löschen…": asks, then deletes the chosen evening; says at once that
    // a running evening cannot be deleted.
    void deleteClicked();
    void choiceChanged();
    // The journal; null, with the reason in the status line, when there is
    // none now.
    EveningJournal* journal();
    // The row chosen in the list, or null.
    const EveningSummary* chosenSummary() const;
    // Plays the evenings the list was read without, for a slice of time.
    void fillSome();
    // The columns as wide as their contents (of a few screens of rows),
    // each time the list is read.
    void sizeColumns();
    // The columns wider where the evening's row needs more than they have,
    // after it changed: never narrower, so that nothing jumps as rows are
    // filled in.
    void widenColumnsFor(std::int64_t evening);
    // The row of the view an evening stands in (as sorted), or -1.
    int viewRow(std::int64_t evening) const;

    JournalSource source_;
    EveningListModel* model_;
    // The list as the player sorted it by a column's header; by date,
    // newest first, until then.
    QSortFilterProxyModel* sorted_;
    QTableView* table_;
    // The evenings shown without figures yet, newest first, and the timer
    // that plays them.
    std::deque<std::int64_t> unplayed_;
    QTimer* filler_;
    QLabel* status_;
    QPushButton* export_;
    QPushButton* print_;
    QPushButton* pdf_;
    QPushButton* delete_;
    QPushButton* continue_;
    QPushButton* import_;
    // The journal's folder cannot be written: its evenings are shown and
    // exported, nothing is continued, imported or deleted.
    bool readOnly_ = false;
};

}  // namespace tavolix
