// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <vector>

#include <QObject>

namespace tavolix {

class EveningsWindow;
class SimulationWindow;
class TForm1;

// The tables the program has open, each a main window with its own Table,
// and the windows they share: one simulation and one list of the evenings
// for the whole program. A table's window closes on its own ("Beenden", the
// close box); allClosed() says when the last one is gone, for the program
// to end.
class TableWindows : public QObject {
    Q_OBJECT

public:
    TableWindows();
    // Ends the evenings of the tables still open, without asking, as the
    // end of the program does.
    ~TableWindows() override;

    // A new table, not yet shown: the lowest number no open table has.
    // Number 1 keeps the window's own title; the others are "… – Tisch n".
    TForm1* open();
    // Every open table, in the order they were opened.
    std::vector<TForm1*> tables() const;

    // The program's one simulation window, opened beside `table` the first
    // time.
    SimulationWindow* simulation(TForm1* table);
    // The program's one list of the evenings, from the journal of an open
    // table.
    EveningsWindow* evenings();

Q_SIGNALS:
    void allClosed();

private:
    void forget(QObject* table);

    // Each open table, and the same object as a QObject: when it is
    // destroyed, only the QObject is left to compare with.
    struct Open {
        TForm1* window;
        const QObject* object;
    };
    std::vector<Open> tables_;
    std::unique_ptr<SimulationWindow> simulation_;
    std::unique_ptr<EveningsWindow> evenings_;
    bool ending_ = false;
};

}  // namespace tavolix
