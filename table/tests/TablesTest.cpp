// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "TableFixture.h"

namespace tavolix {
namespace {

using Result = EveningJournal::ContinueResult;

// The program's tables in a journal of a temporary folder; the evenings of
// dead programs are played by lone tables, each a program of its own.
class TablesTest : public TableTest {
protected:
    // What the journal holds of `evening`: its status and table.
    std::optional<EveningSummary> stored(std::int64_t evening)
    {
        EveningJournal::Opened opened = EveningJournal::open(folder(), EveningJournal::Mode::ReadOnly);
        EXPECT_TRUE(opened.journal) << opened.error;
        return opened.journal ? opened.journal->summary(evening) : std::nullopt;
    }

    // A program that dies while table `number` has played `numbers`; the
    // evening it leaves.
    std::int64_t diesAt(int number, const std::vector<const char*>& numbers)
    {
        const std::unique_ptr<Table> table = started({}, "1000", number);
        for (const char* n : numbers) {
            table->enter(n);
        }
        return *table->recorder().evening();
    }

    // Another program takes `evening` up, while it is offered here, and
    // ends it.
    void takenUpElsewhere(std::int64_t evening)
    {
        Tables other(folder());
        other.openJournal();
        for (EveningOffer& offer : other.unfinished()) {
            if (offer.id() == evening) {
                ASSERT_TRUE(other.open({}).resume(std::move(offer)).resumed);
            }
        }
    }
};

// Numbers go to the lowest free one unless the one wanted is free; every
// table, and every evening continued at one, records through the one
// journal the program opened, and the list of the evenings reads it too.
TEST_F(TablesTest, EveryTableRecordsThroughTheProgramsOneJournal)
{
    const std::int64_t ended = [this] {
        const std::unique_ptr<Table> table = started();
        table->enter("7");
        const std::int64_t id = *table->recorder().evening();
        EXPECT_TRUE(table->end());
        return id;
    }();

    Tables program(folder());
    EXPECT_FALSE(program.openJournal().change);
    EveningJournal* journal = program.journal();
    ASSERT_NE(journal, nullptr);
    Table& one = program.open({});
    Table& two = program.open({}, 1);
    Table& five = program.open({}, 5);
    EXPECT_EQ(std::vector<int>({one.number(), two.number(), five.number()}), std::vector<int>({1, 2, 5}));
    program.close(two);
    EXPECT_EQ(program.open({}).number(), 2);
    EXPECT_EQ(program.tables().size(), 3u);

    for (Table* table : program.tables()) {
        EXPECT_FALSE(table->start("1000"));
        table->enter("12");
        EXPECT_EQ(table->recorder().journal(), journal);
    }
    Table& fresh = program.open({});
    const Tables::Continued continued = program.continueEvening(ended, &fresh);
    ASSERT_EQ(continued.table, &fresh);
    EXPECT_EQ(fresh.recorder().journal(), journal);
    EXPECT_EQ(program.journal(), journal);
}

// After a crash every evening comes back at a table of its own, numbered as
// it was played: the first at the table already open, the next at new ones.
// Two evenings that both say table 1 (two programs died) get tables 1 and 2,
// and the journal records each at the table it is played at now. An evening
// another program took up meanwhile is left out.
TEST_F(TablesTest, CrashedEveningsComeBackEachAtATableOfItsOwn)
{
    const std::int64_t atThree = diesAt(3, {"5", "17"});
    const std::int64_t atOne = diesAt(1, {"12"});
    const std::int64_t alsoAtOne = diesAt(1, {"8", "8", "30"});
    const std::int64_t takenElsewhere = diesAt(4, {"0"});

    Tables program(folder());
    Table& first = program.open({});
    program.openJournal();
    std::vector<EveningOffer> offers = program.unfinished();
    ASSERT_EQ(offers.size(), 4u);
    takenUpElsewhere(takenElsewhere);
    const std::vector<Tables::TakenUp> taken = program.resume(std::move(offers), first);

    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].table, &first);
    const std::vector<std::int64_t> evenings = {atThree, atOne, alsoAtOne};
    const std::vector<int> numbers = {3, 1, 2};
    const std::vector<std::size_t> coups = {2, 1, 3};
    for (std::size_t i = 0; i < taken.size(); ++i) {
        EXPECT_TRUE(taken[i].resumed.resumed);
        EXPECT_EQ(taken[i].table->number(), numbers[i]);
        EXPECT_EQ(taken[i].table->recorder().evening(), evenings[i]);
        EXPECT_EQ(taken[i].table->session().coups().size(), coups[i]);
        EXPECT_EQ(stored(evenings[i])->info.table, numbers[i]);
    }
    EXPECT_EQ(program.tables().size(), 3u);
    EXPECT_EQ(stored(takenElsewhere)->status, EveningStatus::Ended);
    EXPECT_TRUE(program.unfinished().empty());
}

// Nothing left to take up: the first table keeps its number and no table
// is opened.
TEST_F(TablesTest, OffersTakenElsewhereLeaveTheFirstTableAsItWas)
{
    const std::int64_t evening = diesAt(6, {"9"});
    Tables program(folder());
    Table& first = program.open({});
    program.openJournal();
    std::vector<EveningOffer> offers = program.unfinished();
    ASSERT_EQ(offers.size(), 1u);
    takenUpElsewhere(evening);
    EXPECT_TRUE(program.resume(std::move(offers), first).empty());
    EXPECT_EQ(first.number(), 1);
    EXPECT_EQ(program.tables().size(), 1u);
    EXPECT_FALSE(first.start("1000"));
}

// An evening from the list goes on at the table it was asked from while that
// table has no coup (its own evening, without an action, is removed), else
// at a new table; one that cannot be continued opens no table and changes
// nothing.
TEST_F(TablesTest, AContinuedEveningGoesToTheAskingTableOnlyWhileItHasNoCoup)
{
    std::vector<std::int64_t> ended;
    for (const char* number : {"4", "22"}) {
        const std::unique_ptr<Table> table = started();
        table->enter(number);
        ended.push_back(*table->recorder().evening());
        ASSERT_TRUE(table->end());
    }
    const std::unique_ptr<Table> running = started({}, "1000", 9);
    running->enter("1");

    Tables program(folder());
    program.openJournal();
    Table& asking = program.open({});
    EXPECT_FALSE(asking.start("1000"));
    const std::int64_t empty = *asking.recorder().evening();

    const Tables::Continued here = program.continueEvening(ended[0], &asking);
    EXPECT_EQ(here.result, Result::Continued);
    EXPECT_EQ(here.table, &asking);
    EXPECT_FALSE(here.opened);
    EXPECT_FALSE(stored(empty));  // removed: it held no action
    EXPECT_EQ(asking.session().coups().size(), 1u);

    const Tables::Continued refused = program.continueEvening(*running->recorder().evening(), &asking);
    EXPECT_EQ(refused.result, Result::Open);
    EXPECT_EQ(refused.table, nullptr);
    EXPECT_EQ(program.tables().size(), 1u);

    const Tables::Continued elsewhere = program.continueEvening(ended[1], &asking);
    EXPECT_EQ(elsewhere.result, Result::Continued);
    ASSERT_NE(elsewhere.table, nullptr);
    EXPECT_TRUE(elsewhere.opened);
    EXPECT_EQ(elsewhere.table->number(), 2);
    EXPECT_EQ(stored(ended[1])->info.table, 2);
    EXPECT_EQ(asking.recorder().evening(), ended[0]);  // still there
    EXPECT_EQ(program.tables().size(), 2u);
}

// Every evening ends through the program's tables: a table that closes, all
// of them at the end of the desktop session (the tables stay open), and
// those still open when the program ends.
TEST_F(TablesTest, EndsTheEveningOfEveryTable)
{
    std::vector<std::int64_t> evenings;
    {
        Tables program(folder());
        program.openJournal();
        for (int i = 0; i < 3; ++i) {
            Table& table = program.open({});
            EXPECT_FALSE(table.start("1000"));
            table.enter("3");
            evenings.push_back(*table.recorder().evening());
        }
        program.close(*program.tables().front());
        EXPECT_EQ(stored(evenings[0])->status, EveningStatus::Ended);
        EXPECT_EQ(stored(evenings[1])->status, EveningStatus::Open);
        program.endAll();
        EXPECT_EQ(stored(evenings[1])->status, EveningStatus::Ended);
        EXPECT_EQ(program.tables().size(), 2u);

        Table& last = program.open({});
        EXPECT_FALSE(last.start("1000"));
        last.enter("5");
        evenings.push_back(*last.recorder().evening());
    }
    EXPECT_EQ(stored(evenings.back())->status, EveningStatus::Ended);
}

// Two programs on one journal (the one from the zip and the installed one):
// a table number is played at by one of them at a time, whatever number each
// wants, and each records its evening at its own number. A number is free
// again once its table has closed.
TEST_F(TablesTest, TableNumbersAreUniqueAmongTheProgramsOfOneJournal)
{
    Tables zip(folder());
    Tables installed(folder());
    Table& zipFirst = zip.open({});
    Table& installedFirst = installed.open({});
    Table& wantsOne = installed.open({}, 1);
    Table& wantsTwo = zip.open({}, 2);
    EXPECT_EQ(std::vector<int>({zipFirst.number(), installedFirst.number(), wantsOne.number(), wantsTwo.number()}),
              std::vector<int>({1, 2, 3, 4}));

    zip.openJournal();
    installed.openJournal();
    EXPECT_FALSE(zipFirst.start("1000"));
    EXPECT_FALSE(installedFirst.start("1000"));
    installedFirst.enter("7");
    EXPECT_EQ(stored(*zipFirst.recorder().evening())->info.table, 1);
    EXPECT_EQ(stored(*installedFirst.recorder().evening())->info.table, 2);

    zip.close(zipFirst);
    EXPECT_EQ(installed.open({}, 1).number(), 1);
    EXPECT_EQ(zip.open({}).number(), 5);
    installed.close(installedFirst);
    EXPECT_EQ(zip.open({}).number(), 2);
}

// Programs started at the same moment still get numbers of their own.
TEST_F(TablesTest, ProgramsStartedTogetherGetNumbersOfTheirOwn)
{
    constexpr int Programs = 4;
    constexpr int TablesEach = 5;
    std::vector<std::unique_ptr<Tables>> programs;
    for (int p = 0; p < Programs; ++p) {
        programs.push_back(std::make_unique<Tables>(folder()));
    }
    std::vector<std::vector<int>> numbers(Programs);
    std::vector<std::thread> starts;
    for (int p = 0; p < Programs; ++p) {
        starts.emplace_back([&, p] {
            for (int t = 0; t < TablesEach; ++t) {
                numbers[p].push_back(programs[p]->open({}).number());
            }
        });
    }
    for (std::thread& start : starts) {
        start.join();
    }
    std::set<int> all;
    for (const std::vector<int>& each : numbers) {
        all.insert(each.begin(), each.end());
    }
    EXPECT_EQ(all.size(), std::size_t{Programs * TablesEach});
    EXPECT_EQ(*all.rbegin(), Programs * TablesEach);
}

// An evening a dead program left at a number another program plays at now
// goes on at a number of this program's own; the numbers the evenings take
// are held for this program like those it opened with.
TEST_F(TablesTest, ACrashedEveningDoesNotTakeTheNumberOfARunningProgram)
{
    const std::int64_t atOne = diesAt(1, {"5"});
    const std::int64_t atThree = diesAt(3, {"8", "9"});
    Tables running(folder());
    Table& other = running.open({});

    Tables program(folder());
    Table& first = program.open({});
    EXPECT_EQ(first.number(), 2);
    program.openJournal();
    const std::vector<Tables::TakenUp> taken = program.resume(program.unfinished(), first);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].table, &first);
    EXPECT_EQ(first.number(), 2);
    EXPECT_EQ(stored(atOne)->info.table, 2);
    EXPECT_EQ(taken[1].table->number(), 3);
    EXPECT_EQ(stored(atThree)->info.table, 3);
    EXPECT_EQ(other.number(), 1);
    EXPECT_EQ(running.open({}, 3).number(), 4);
}

// The first table, taking up an evening of another number, lets its own
// go for other programs and holds the evening's.
TEST_F(TablesTest, TheFirstTableTradesItsNumberForTheEvenings)
{
    const std::int64_t evening = diesAt(3, {"5"});
    Tables program(folder());
    Table& first = program.open({});
    program.openJournal();
    ASSERT_EQ(program.resume(program.unfinished(), first).size(), 1u);
    EXPECT_EQ(first.number(), 3);
    EXPECT_EQ(stored(evening)->info.table, 3);
    Tables other(folder());
    EXPECT_EQ(other.open({}).number(), 1);
    EXPECT_EQ(other.open({}, 3).number(), 2);
}

// Where no lock file can be made (the data folder's name taken by a file),
// the tables are numbered as by a program alone, and they say as they
// start that nothing is recorded.
TEST_F(TablesTest, WithoutLockFilesTheProgramNumbersItsOwnTables)
{
    std::filesystem::create_directories(folder().parent_path());
    std::ofstream(folder()) << "no folder";
    Tables program(folder());
    Table& first = program.open({});
    Table& second = program.open({});
    EXPECT_EQ(first.number(), 1);
    EXPECT_EQ(second.number(), 2);
    const std::optional<Table::Change> change = first.start("1000");
    ASSERT_TRUE(change);
    EXPECT_EQ(change->state, EveningRecorder::State::Failing);
}

}  // namespace
}  // namespace tavolix
