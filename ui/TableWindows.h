// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QTimer>

#include "table/Tables.h"

namespace tavolix {

class EveningsWindow;
class SimulationWindow;
class TForm1;

// The windows of the program's tables (Tables), each a main window showing
// its Table, and the windows they share: one simulation and one list of the
// evenings for the whole program. A table's window closes on its own
// ("Beenden", the close box), and its table with it; allClosed() says when
// the last one is gone, for the program to end.
class TableWindows : public QObject {
    Q_OBJECT

public:
    TableWindows();
    // Ends the evenings of the tables still open, without asking, as the
    // end of the program does.
    ~TableWindows() override;

    // A new table, not yet shown, numbered by Tables::open(). Number 1
    // keeps the window's own title; the others are "… – Tisch n".
    TForm1* open(int wanted = 0);
    // The window of `table`, made (not yet shown) when it has none.
    TForm1* windowOf(Table& table);
    // Every open table's window, in the order they were opened.
    std::vector<TForm1*> tables() const;
    // The program's tables and their journal.
    Tables& model() { return model_; }
    // Opens the journal, once, and tells the player at `table` what
    // opening found (a damaged file kept aside, evenings kept as files);
    // then, while the player plays, what the check of the file after the
    // open finds (Tables::journalCheck()).
    void openJournal(TForm1* table);
    // The tables' numbers may have changed: every window's title follows.
    void renamed() { nameTables(); }
    // Ends the evening of every open table without asking, as the end of
    // the desktop session does; the windows stay until the program ends.
    void endEvenings();

    // The program's one simulation window, opened beside `table` the first
    // time.
    SimulationWindow* simulation(TForm1* table);
    // The program's one list of the evenings, from the journal of an open
    // table; `from` is the table it was opened from, where an evening from
    // the list is continued while that table has no coup.
    EveningsWindow* evenings(TForm1* from);

    // A table played on in `evening`: the list of the evenings, when it is
    // shown, shows its new figures.
    void played(qint64 evening);

    // Plays on in an evening from the list: in the table the list was
    // last opened from (else the active one) while it has no coup, else in
    // a new table. Says in German why not, and opens nothing, when the
    // evening cannot be continued (a running program has it, it is gone,
    // the journal fails). The table it went to, or null.
    TForm1* continueEvening(qint64 evening);

Q_SIGNALS:
    void allClosed();

private:
    void forget(QObject* table);
    // Tells the player, at the active table, once the check of the journal
    // after its open has found damage.
    void reportJournalCheck();
    // Tells every table whether others are open, for their titles.
    void nameTables();

    // Each window with its address as a QObject, taken while it is alive: a
    // window being destroyed announces it from QObject's destructor, when
    // it is no TForm1 any more, so it is found by that address alone.
    struct Open {
        QObject* object;
        QPointer<TForm1> window;
        Table* table;
    };
    // First, so that it outlives every window that shows one of its tables.
    Tables model_;
    std::vector<Open> tables_;
    std::unique_ptr<SimulationWindow> simulation_;
    std::unique_ptr<EveningsWindow> evenings_;
    QPointer<TForm1> listedFrom_;
    bool ending_ = false;
    QTimer journalCheck_;  // asks for the end of the check after the open
};

}  // namespace tavolix
