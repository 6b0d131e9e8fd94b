// SPDX-License-Identifier: GPL-3.0-or-later
#include "Tables.h"

#include <algorithm>
#include <utility>

#include "journal/DataDirectory.h"
#include "journal/JournalError.h"

namespace tavolix {

// Keeps the open tables and the journal they share, and brings stored evenings to tables. open()
// finds a number no open table has; resume() and continueEvening() build on it, and close a table
// they opened when its evening could not be taken up. The list holds pointers, so a Table handed
// out stays where it is while other tables come and go, until its own close().
Tables::Tables(std::filesystem::path folder) : journal_(std::make_shared<SharedJournal>(std::move(folder))) {}

Tables::~Tables()
{
    endAll();
}

EveningRecorder::Opening Tables::openJournal()
{
    if (journalOpened_) {
        return {};
    }
    // Set before the attempt, so a later call reports nothing even when this one fails.
    journalOpened_ = true;
    EveningRecorder::Opening opening = EveningRecorder(journal_).open();
    // Each table says so as it starts, when its first write fails.
    opening.change.reset();
    return opening;
}

EveningJournal* Tables::journal()
{
    journal_->open();
    return journal_->get();
}

EveningJournal::CheckReport Tables::journalCheck()
{
    EveningJournal* journal = journal_->get();
    return journal != nullptr ? journal->checkReport() : EveningJournal::CheckReport{};
}

void Tables::startJournalCheck()
{
    if (EveningJournal* journal = journal_->get()) {
        journal->startCheck();
    }
}

bool Tables::isFree(int number) const
{
    return std::none_of(tables_.begin(), tables_.end(),
                        [number](const std::unique_ptr<Table>& table) { return table->number() == number; });
}

bool Tables::claim(int number, std::optional<TableNumberLock>& lock, bool& locks) const
{
    lock.reset();
    if (!isFree(number)) {
        return false;
    }
    if (!locks) {
        return true;
    }
    try {
        lock = TableNumberLock::claim(folder(), number);
        return lock.has_value();
    } catch (const JournalError&) {
        // A folder that takes no lock file records nothing either (the
        // table says so as it starts): numbered as if alone.
        locks = false;
        return true;
    }
}

int Tables::claimFree(int wanted, std::optional<TableNumberLock>& lock) const
{
    bool locks = true;
    try {
        DataDirectory::prepare(folder());  // the lock files' folder, before the journal makes it
    } catch (const JournalError&) {
        locks = false;
    }
    if (wanted >= 1 && wanted <= EveningInfo::MaxTable && claim(wanted, lock, locks)) {
        return wanted;
    }
    for (int number = 1; number <= EveningInfo::MaxTable; ++number) {
        if (claim(number, lock, locks)) {
            return number;
        }
    }
    // Every number is played somewhere: only this program's tables count.
    lock.reset();
    int number = 1;
    while (!isFree(number)) {
        ++number;
    }
    return number;
}

Table& Tables::open(const EveningLimits& limits, int wanted)
{
    std::optional<TableNumberLock> lock;
    const int number = claimFree(wanted, lock);
    tables_.push_back(std::make_unique<Table>(journal_, limits, number));
    if (lock) {
        numbers_.emplace(tables_.back().get(), std::move(*lock));
    }
    return *tables_.back();
}

void Tables::close(Table& table)
{
    const auto it = std::find_if(tables_.begin(), tables_.end(),
                                 [&table](const std::unique_ptr<Table>& open) { return open.get() == &table; });
    if (it == tables_.end()) {
        return;
    }
    // Taken out of the list first: the table is gone whatever its end says.
    const std::unique_ptr<Table> gone = std::move(*it);
    tables_.erase(it);
    gone->endUnasked();
    numbers_.erase(gone.get());  // its number is free once its evening has ended
}

std::vector<Table*> Tables::tables() const
{
    std::vector<Table*> open;
    open.reserve(tables_.size());
    for (const std::unique_ptr<Table>& table : tables_) {
        open.push_back(table.get());
    }
    return open;
}

void Tables::endAll()
{
    for (const std::unique_ptr<Table>& table : tables_) {
        table->endUnasked();
    }
}

std::vector<EveningOffer> Tables::unfinished(JournalFailure* problem)
{
    std::vector<EveningOffer> offers;
    for (UnfinishedEvening& evening : EveningRecorder(journal_).findAllUnfinished(problem)) {
        offers.push_back(EveningOffer::replay(std::move(evening)));
    }
    return offers;
}

Tables::Unfinished Tables::summary(const EveningOffer& offer)
{
    return Unfinished{offer.coups(), offer.balance(), offer.table()};
}

std::vector<Tables::TakenUp> Tables::resume(std::vector<EveningOffer> offers, Table& first)
{
    std::vector<TakenUp> taken;
    const int firstNumber = first.number();
    for (EveningOffer& offer : offers) {
        const int number = offer.table();
        Table* table = &first;
        // The first table becomes the one the evening was played at, when
        // that number is free; it keeps its own until the evening is taken
        // up there.
        std::optional<TableNumberLock> lock;
        if (taken.empty()) {
            bool locks = true;
            if (number != firstNumber && claim(number, lock, locks)) {
                first.setNumber(number);
            }
        } else {
            table = &open({}, number);
        }
        const Table::Resumed resumed = table->resume(std::move(offer));
        if (resumed.resumed) {
            if (table == &first && first.number() != firstNumber) {
                numbers_.erase(&first);
                if (lock) {
                    numbers_.emplace(&first, std::move(*lock));
                }
            }
            taken.push_back({table, resumed});
        } else if (table != &first) {
            close(*table);  // another program took it up first: no table for it here
        } else {
            first.setNumber(firstNumber);
        }
    }
    return taken;
}

void Tables::decline(const std::vector<EveningOffer>& offers)
{
    EveningRecorder recorder(journal_);
    for (const EveningOffer& offer : offers) {
        recorder.decline(offer.id());
    }
}

Tables::Continued Tables::continueEvening(std::int64_t evening, Table* from)
{
    Continued outcome;
    outcome.table = from;
    // A table with coups cannot give way, so the evening then needs a new one.
    outcome.opened = from == nullptr || !from->session().coups().empty();
    if (outcome.opened) {
        outcome.table = &open({});
    }
    const Table::Continued continued = outcome.table->continueEvening(evening, &outcome.problem);
    outcome.result = continued.result;
    if (continued.result != EveningJournal::ContinueResult::Continued) {
        if (outcome.opened) {
            // Only a table opened here is closed; `from` stays open with the evening it had.
            close(*outcome.table);  // never shown: nothing of it remains
        }
        outcome.table = nullptr;
        outcome.opened = false;
        return outcome;
    }
    outcome.resumed = continued.resumed;
    return outcome;
}

}  // namespace tavolix
