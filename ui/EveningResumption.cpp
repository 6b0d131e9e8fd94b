// SPDX-License-Identifier: GPL-3.0-or-later
#include "EveningResumption.h"

#include <utility>
#include <vector>

#include "JournalNotices.h"
#include "TForm1.h"
#include "TableMessages.h"
#include "TableWindows.h"

namespace tavolix {

// Asks once about the unfinished evenings and puts them back on tables. The journal is opened
// first, because the offers are read after it; if there are no offers, a reported problem is still
// shown.
void EveningResumption::intoTables(TableWindows& windows, TForm1* first)
{
    Tables& tables = windows.model();
    windows.openJournal(first);
    JournalFailure problem;
    std::vector<EveningOffer> offers = tables.unfinished(&problem);
    if (offers.empty()) {
        if (problem != JournalFailure{}) {
            JournalNotices::lastEveningUnchecked(first, problem);
        }
        return;
    }
    std::vector<Tables::Unfinished> summaries;
    for (const EveningOffer& offer : offers) {
        summaries.push_back(Tables::summary(offer));
    }
    switch (TableMessages::resume(first, summaries)) {
    case TableMessages::Answer::Yes:
        break;
    case TableMessages::Answer::No:
        tables.decline(offers);
        return;
    case TableMessages::Answer::None:
        return;  // offered again at the next start
    }
    // The offers are moved away here, so the summaries for the question had to be made before.
    // Each table taken up is shown its own resumed state through its window.
    for (const Tables::TakenUp& taken : tables.resume(std::move(offers), first->table())) {
        windows.windowOf(*taken.table)->showResumed(taken.resumed);
    }
    windows.renamed();  // the first table's number is the evening's now
}

}  // namespace tavolix
