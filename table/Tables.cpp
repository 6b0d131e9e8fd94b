// SPDX-License-Identifier: GPL-3.0-or-later
#include "Tables.h"

#include <algorithm>
#include <utility>

namespace tavolix {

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

bool Tables::isFree(int number, const Table* except) const
{
    return std::none_of(tables_.begin(), tables_.end(), [number, except](const std::unique_ptr<Table>& table) {
        return table.get() != except && table->number() == number;
    });
}

Table& Tables::open(const EveningLimits& limits, int wanted)
{
    int number = wanted >= 1 && wanted <= EveningInfo::MaxTable && isFree(wanted) ? wanted : 1;
    while (!isFree(number)) {
        ++number;
    }
    tables_.push_back(std::make_unique<Table>(journal_, limits, number));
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
        if (taken.empty()) {
            // The first table becomes the one the evening was played at.
            if (isFree(number, &first)) {
                first.setNumber(number);
            }
        } else {
            table = &open({}, number);
        }
        const Table::Resumed resumed = table->resume(std::move(offer));
        if (resumed.resumed) {
            taken.push_back({table, resumed});
        } else if (table != &first) {
            close(*table);  // another program took it up first: no table for it here
        }
    }
    if (taken.empty()) {
        first.setNumber(firstNumber);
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
    outcome.opened = from == nullptr || !from->session().coups().empty();
    if (outcome.opened) {
        outcome.table = &open({});
    }
    const Table::Continued continued = outcome.table->continueEvening(evening, &outcome.problem);
    outcome.result = continued.result;
    if (continued.result != EveningJournal::ContinueResult::Continued) {
        if (outcome.opened) {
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
