// SPDX-License-Identifier: GPL-3.0-or-later
#include "TableWindows.h"

#include <algorithm>
#include <utility>

#include "BesidePlacement.h"
#include "EveningsWindow.h"
#include "SimulationWindow.h"
#include "TForm1.h"

namespace tavolix {

TableWindows::TableWindows() = default;

TableWindows::~TableWindows()
{
    ending_ = true;
    for (const Open& table : std::exchange(tables_, {})) {
        delete table.window;
    }
}

TForm1* TableWindows::open()
{
    int number = 1;
    while (std::any_of(tables_.begin(), tables_.end(),
                       [number](const Open& table) { return table.window->number() == number; })) {
        ++number;
    }
    auto* table = new TForm1(*this, number);
    // A table that closes is gone: its evening ended, its windows with it.
    table->setAttribute(Qt::WA_DeleteOnClose);
    connect(table, &QObject::destroyed, this, &TableWindows::forget);
    tables_.push_back({table, table});
    return table;
}

std::vector<TForm1*> TableWindows::tables() const
{
    std::vector<TForm1*> open;
    for (const Open& table : tables_) {
        open.push_back(table.window);
    }
    return open;
}

void TableWindows::forget(QObject* table)
{
    // Called while the window is being destroyed: only the QObject is left.
    std::erase_if(tables_, [table](const Open& open) { return open.object == table; });
    if (!tables_.empty() || ending_) {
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
        simulation_->setAttribute(Qt::WA_ShowWithoutActivating);
        BesidePlacement::place(simulation_.get(), table);
    }
    return simulation_.get();
}

EveningsWindow* TableWindows::evenings()
{
    if (!evenings_) {
        evenings_ = std::make_unique<EveningsWindow>([this]() -> EveningJournal* {
            const std::vector<TForm1*> open = tables();
            return open.empty() ? nullptr : open.front()->journal();
        });
    }
    return evenings_.get();
}

}  // namespace tavolix
