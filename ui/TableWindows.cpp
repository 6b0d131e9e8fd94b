// SPDX-License-Identifier: GPL-3.0-or-later
#include "TableWindows.h"

#include <algorithm>
#include <utility>

#include <QApplication>

#include "BesidePlacement.h"
#include "EveningLimitsDialog.h"
#include "EveningsWindow.h"
#include "JournalNotices.h"
#include "KeyboardAtTable.h"
#include "QuestionPlacement.h"
#include "SimulationWindow.h"
#include "TForm1.h"
#include "TableMessages.h"
#include "journal/DataDirectory.h"

namespace tavolix {

TableWindows::TableWindows() : model_(DataDirectory::defaultFolder())
{
    // The tables' questions beside the table that asks.
    new QuestionPlacement(this);
    // The check runs on a thread of its own; asking whether it has ended
    // costs a lock, so the window may ask often and tell at once.
    journalCheck_.setInterval(100);
    connect(&journalCheck_, &QTimer::timeout, this, &TableWindows::reportJournalCheck);
}

TableWindows::~TableWindows()
{
    ending_ = true;
    // A copy: each window destroyed is forgotten, which changes the list.
    const std::vector<Open> open = tables_;
    for (const Open& table : open) {
        delete table.window.data();  // its table goes with it (forget())
    }
}

void TableWindows::endEvenings()
{
    model_.endAll();
}

void TableWindows::openJournal(TForm1* table)
{
    TableMessages::opening(table, model_.openJournal());
    // The check of a file not known undamaged reads all of it: it starts
    // once the event loop runs, when the first window is on the screen (a
    // question at start has its own loop and starts it there).
    QTimer::singleShot(0, this, [this] {
        model_.startJournalCheck();
        journalCheck_.start();
    });
}

void TableWindows::reportJournalCheck()
{
    const EveningJournal::CheckReport report = model_.journalCheck();
    if (report.running) {
        return;
    }
    journalCheck_.stop();
    if (!report.damage) {
        return;
    }
    const std::vector<TForm1*> open = tables();
    auto* active = qobject_cast<TForm1*>(QApplication::activeWindow());
    TForm1* at = active != nullptr && std::find(open.begin(), open.end(), active) != open.end()
                     ? active
                     : (open.empty() ? nullptr : open.front());
    JournalNotices::damageFoundAfterStart(at, model_.folder() / EveningJournal::FileName);
}

TForm1* TableWindows::open(int wanted)
{
    return windowOf(model_.open(EveningLimitsDialog::saved(), wanted));
}

TForm1* TableWindows::windowOf(Table& table)
{
    for (const Open& open : tables_) {
        if (open.table == &table && open.window) {
            return open.window;
        }
    }
    auto* window = new TForm1(*this, table);
    // A table that closes is gone: its evening ended, its windows with it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &QObject::destroyed, this, &TableWindows::forget);
    tables_.push_back(Open{window, window, &table});
    nameTables();
    return window;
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
        if (table.window) {
            open.push_back(table.window);
        }
    }
    return open;
}

void TableWindows::forget(QObject* window)
{
    // Called while the window is being destroyed: only its address is used.
    const auto gone = std::find_if(tables_.begin(), tables_.end(),
                                   [window](const Open& open) { return open.object == window; });
    if (gone == tables_.end()) {
        return;
    }
    Table* table = gone->table;
    tables_.erase(gone);
    // Its evening ends here, unasked when the window did not ask (it was
    // destroyed without being closed).
    model_.close(*table);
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
        evenings_ = std::make_unique<EveningsWindow>([this] { return model_.journal(); });
        connect(evenings_.get(), &EveningsWindow::continueRequested, this, &TableWindows::continueEvening);
        // Beside the table it is first opened from, not over a table.
        if (from != nullptr) {
            BesidePlacement::place(evenings_.get(), from);
        }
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
    TForm1* from = listedFrom_;
    if (from == nullptr) {
        from = qobject_cast<TForm1*>(QApplication::activeWindow());
    }
    const Tables::Continued continued = model_.continueEvening(evening, from != nullptr ? &from->table() : nullptr);
    if (continued.table == nullptr) {
        TableMessages::notContinued(evenings_.get(), continued.result, continued.problem);
        return nullptr;
    }
    TForm1* table = windowOf(*continued.table);
    table->showResumed(continued.resumed);
    table->show();
    table->raise();
    table->activateWindow();
    return table;
}

}  // namespace tavolix
