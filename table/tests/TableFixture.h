// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "journal/tests/JournalTestSupport.h"
#include "table/Table.h"
#include "table/Tables.h"

namespace tavolix {

// Every number once, in an order in which the system bets, loses and wins.
inline const std::vector<Number> Numbers = {17, 4, 32, 0, 25, 9, 17, 33, 12, 28, 7, 19, 3, 36, 21, 14, 2, 30, 11, 26,
                                     8,  23, 5, 34, 16, 1, 29, 10, 35, 6, 27, 13, 22, 18, 31, 20, 15, 24};

// A table's evening in a journal of its own temporary folder.
class TableTest : public test::TempFolderTest {
protected:
    // What the journal holds of the only evening in the folder, without the
    // times.
    std::vector<JournalAction> recorded()
    {
        EveningJournal::Opened opened = EveningJournal::open(folder(), EveningJournal::Mode::ReadOnly);
        EXPECT_TRUE(opened.journal) << opened.error;
        if (!opened.journal) {
            return {};
        }
        const std::optional<std::int64_t> id = opened.journal->lastEvening();
        EXPECT_TRUE(id);
        return id ? withoutTimes(opened.journal->actions(*id)) : std::vector<JournalAction>{};
    }

    // The balance the list of the evenings shows for an evening (the newest
    // when none is named).
    Pieces listedBalance(std::optional<std::int64_t> evening = std::nullopt)
    {
        EveningJournal::Opened opened = EveningJournal::open(folder(), EveningJournal::Mode::ReadOnly);
        EXPECT_TRUE(opened.journal) << opened.error;
        if (!opened.journal) {
            return 0;
        }
        const std::optional<std::int64_t> id = evening ? evening : opened.journal->lastEvening();
        const std::optional<EveningSummary> summary = id ? opened.journal->summary(*id) : std::nullopt;
        EXPECT_TRUE(summary);
        return summary ? summary->figures.finalBalance : 0;
    }

    static std::vector<JournalAction> withoutTimes(std::vector<JournalAction> actions)
    {
        for (JournalAction& action : actions) {
            action.timeMs = 0;
        }
        return actions;
    }

    // A table at the start of a new evening, as the window has it once shown.
    std::unique_ptr<Table> started(const EveningLimits& limits = {}, std::string_view startBalance = "1000",
                                   int number = 1)
    {
        auto table = std::make_unique<Table>(folder(), limits, number);
        EXPECT_FALSE(table->start(startBalance));
        return table;
    }

    // Plays an action as the player does it at the window; whether the
    // table took it.
    static bool play(Table& table, const JournalAction& action)
    {
        switch (action.kind) {
        case JournalAction::Kind::Number:
            return table.enter(std::to_string(action.number)).result.accepted();
        case JournalAction::Kind::Reset:
            table.reset();
            return true;
        case JournalAction::Kind::StartBalance:
            return !table.setStartBalance(action.text).error;
        case JournalAction::Kind::Undo:
            return table.undo().undone;
        }
        return false;
    }
};

inline bool sameCoups(const std::vector<GameSession::Coup>& a, const std::vector<GameSession::Coup>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.number == y.number && x.stake == y.stake && x.win == y.win && x.balance == y.balance;
    });
}

inline bool sameFigures(const SessionStatistics& a, const SessionStatistics& b)
{
    return a.coups() == b.coups() && a.bets() == b.bets() && a.hits() == b.hits() && a.net() == b.net()
           && a.balance() == b.balance() && a.maxDrawdown() == b.maxDrawdown()
           && a.lowestBalance() == b.lowestBalance() && a.longestLosingStreak() == b.longestLosingStreak();
}

// The same, for evenings taken up at another table.
class TableContinueTest : public TableTest {};

}  // namespace tavolix
