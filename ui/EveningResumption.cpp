// SPDX-License-Identifier: GPL-3.0-or-later
#include "EveningResumption.h"

#include <utility>
#include <vector>

#include "JournalNotices.h"
#include "TForm1.h"
#include "TableMessages.h"
#include "TableWindows.h"

namespace tavolix {

void EveningResumption::intoTables(TableWindows& windows, TForm1* first)
{
    first->openJournal();
    JournalFailure problem;
    std::vector<EveningOffer> offers = first->table().findAllUnfinished(&problem);
    if (offers.empty()) {
        if (problem != JournalFailure{}) {
            JournalNotices::lastEveningUnchecked(first, problem);
        }
        return;
    }
    std::vector<Table::Unfinished> summaries;
    for (const EveningOffer& offer : offers) {
        summaries.push_back(Table::summary(offer));
    }
    switch (TableMessages::resume(first, summaries)) {
    case TableMessages::Answer::Yes:
        break;
    case TableMessages::Answer::No:
        for (const EveningOffer& offer : offers) {
            first->table().decline(offer);
        }
        return;
    case TableMessages::Answer::None:
        return;  // offered again at the next start
    }

    bool firstTaken = false;
    for (EveningOffer& offer : offers) {
        const int number = offer.table();
        if (!firstTaken && windows.isFree(number, first)) {
            // The first table becomes the one the evening was played at.
            first->setNumber(number);
        }
        TForm1* table = firstTaken ? windows.open(number) : first;
        table->openJournal();
        const Table::Resumed resumed = table->table().resume(std::move(offer));
        if (resumed.resumed) {
            table->showResumed(resumed);
            firstTaken = true;
        } else if (table != first) {
            // Another program took it up first: no window for it here.
            delete table;
        }
    }
    if (!firstTaken) {
        first->setNumber(1);
    }
}

}  // namespace tavolix
