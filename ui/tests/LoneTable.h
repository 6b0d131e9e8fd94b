// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include <QPointer>

#include "TForm1.h"
#include "TableWindows.h"

namespace tavolix {

// A program with one table, as most window tests want it: the table comes
// from program tables of its own (TableWindows), as every table does, so
// that the simulation and the list of the evenings are the ones all tables
// share. Used like a pointer to the table's window; reset(), or the end of
// the holder, ends the program: each evening ends without asking.
//
// Unlike the program's tables, the window is not destroyed when it closes
// ("Beenden", a limit's "Ja", the close box), so that a test can still look
// at it and at its evening afterwards.
class LoneTable {
public:
    LoneTable() = default;
    // A new table, not yet shown, in program tables of its own.
    static LoneTable open();

    TForm1* get() const { return table_.data(); }
    TForm1* operator->() const { return table_.data(); }
    explicit operator bool() const { return !table_.isNull(); }
    // The program's tables, for what all tables share.
    TableWindows& windows() const { return *windows_; }
    void reset();

private:
    std::unique_ptr<TableWindows> windows_;
    QPointer<TForm1> table_;
};

}  // namespace tavolix
