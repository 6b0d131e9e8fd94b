// SPDX-License-Identifier: GPL-3.0-or-later
#include "TableWindows.h"

#include <algorithm>
#include <utility>

#include <QApplication>

#include "BesidePlacement.h"
#include "EveningsWindow.h"
#include "KeyboardAtTable.h"
#include "SimulationWindow.h"
#include "TForm1.h"
#include "TableMessages.h"

namespace tavolix {

TableWindows::TableWindows() = default;

TableWindows::~TableWindows()
{
    ending_ = true;
    // Taken out first: each window destroyed is forgotten, which would
    // change the list while it is gone through.
    const std::vector<Open> open = std::exchange(tables_, {});
    for (const Open& table : open) {
        delete table.table.data();
    }
}

void TableWindows::endEvenings()
{
    for (TForm1* table : tables()) {
        table->endEvening();
    }
}

bool TableWindows::isFree(int number, const TForm1* except) const
{
    return std::none_of(tables_.begin(), tables_.end(), [number, except](const Open& open) {
        return open.table && open.table.data() != except && open.table->number() == number;
    });
}

TForm1* TableWindows::open(int wanted)
{
    int number = wanted >= 1 && wanted <= EveningInfo::MaxTable && isFree(wanted) ? wanted : 1;
    while (!isFree(number)) {
        ++number;
    }
    auto* table = new TForm1(*this, number);
    // A table that closes is gone: its evening ended, its windows with it.
    table->setAttribute(Qt::WA_DeleteOnClose);
    connect(table, &QObject::destroyed, this, &TableWindows::forget);
    tables_.push_back(Open{table, table});
    nameTables();
    return table;
}

void TableWindows::nameTables()
{
    const std::vector<TForm1*> open = tables();
    for (TForm1* table : open) {
        table->setSeveralTables(open.size() > 1);
    }
}

std::vector<TForm1*> TableWindows::tables() const
{
    std::vector<TForm1*> open;
    for (const Open& table : tables_) {
        if (table.table) {
            open.push_back(table.table);
        }
    }
    return open;
}

void TableWindows::forget(QObject* table)
{
    // Called while the window is being destroyed: only its address is used.
    std::erase_if(tables_, [table](const Open& open) { return open.object == table || open.table.isNull(); });
    if (ending_) {
        return;
    }
    if (!tables_.empty()) {
        nameTables();
        return;
    }
    if (simulation_) {
        simulation_->close();
    }
    if (evenings_) {
        evenings_->close();
    }
    Q_EMIT allClosed();
}

SimulationWindow* TableWindows::simulation(TForm1* table)
{
    if (!simulation_) {
        simulation_ = std::make_unique<SimulationWindow>();
        // The player may be at the table: the window opens beside it and
        // the next number typed still goes into the entry field.
        new KeyboardAtTable(simulation_.get());
        BesidePlacement::place(simulation_.get(), table);
    }
    return simulation_.get();
}

EveningsWindow* TableWindows::evenings(TForm1* from)
{
    listedFrom_ = from;
    if (!evenings_) {
        evenings_ = std::make_unique<EveningsWindow>([this]() -> EveningJournal* {
            const std::vector<TForm1*> open = tables();
            return open.empty() ? nullptr : open.front()->journal();
        });
        connect(evenings_.get(), &EveningsWindow::continueRequested, this, &TableWindows::continueEvening);
    }
    return evenings_.get();
}

void TableWindows::played(qint64 evening)
{
    if (evenings_) {
        evenings_->follow(evening);
    }
}

TForm1* TableWindows::continueEvening(qint64 evening)
{
    TForm1* table = listedFrom_;
    if (table == nullptr) {
        table = qobject_cast<TForm1*>(QApplication::activeWindow());
    }
    const bool fresh = table == nullptr || !table->session().coups().empty();
    if (fresh) {
        table = open();
    }
    JournalFailure problem;
    const Table::Continued continued = table->table().continueEvening(evening, &problem);
    if (continued.result != EveningJournal::ContinueResult::Continued) {
        if (fresh) {
            delete table;  // never shown: nothing of it remains
        }
        TableMessages::notContinued(evenings_.get(), continued.result, problem);
        return nullptr;
    }
    table->showResumed(continued.resumed);
    table->show();
    table->raise();
    table->activateWindow();
    return table;
}

}  // namespace tavolix
