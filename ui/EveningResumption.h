// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tavolix {

class TableWindows;
class TForm1;

// After a crash, before any table takes input: the question whether to go
// on with the evenings dead programs left, and the tables that take them
// up, each as it stood at its last action. "Nein" declines them (not
// offered again); a question ended without an answer (a quit signal)
// leaves them offered. Evenings a running program holds are never offered.
class EveningResumption {
public:
    // The program's start, with `first` the one table open, its journal not
    // yet opened: every evening left unfinished in one question; "Ja" takes
    // each up at a table of its own (Tables::resume()). The tables stay
    // hidden for the caller to show.
    static void intoTables(TableWindows& windows, TForm1* first);
};

}  // namespace tavolix
