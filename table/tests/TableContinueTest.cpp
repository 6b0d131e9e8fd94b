// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <span>

#include "TableFixture.h"

namespace tavolix {
namespace {

using Result = EveningJournal::ContinueResult;

// What the journal of `folder` holds of `evening`.
struct Stored {
    EveningSummary summary;
    std::vector<JournalAction> actions;
};

Stored stored(const std::filesystem::path& folder, std::int64_t evening)
{
    EveningJournal::Opened opened = EveningJournal::open(folder, EveningJournal::Mode::ReadOnly);
    EXPECT_TRUE(opened.journal) << opened.error;
    if (!opened.journal) {
        return {};
    }
    const std::optional<EveningSummary> summary = opened.journal->summary(evening);
    EXPECT_TRUE(summary) << evening;
    std::vector<JournalAction> actions = opened.journal->actions(evening);
    for (JournalAction& action : actions) {
        action.timeMs = 0;
    }
    return {summary.value_or(EveningSummary{}), std::move(actions)};
}

std::size_t eveningsIn(const std::filesystem::path& folder)
{
    EveningJournal::Opened opened = EveningJournal::open(folder, EveningJournal::Mode::ReadOnly);
    return opened.journal ? opened.journal->list().size() : 0;
}

// An evening ended, later continued at another table and played to its
// end: it stands exactly as the same actions played straight through, and
// the journal holds the same actions in the one evening.
TEST_F(TableContinueTest, ContinuedEveningEqualsTheEveningPlayedStraightThrough)
{
    std::vector<JournalAction> actions = test::mixedEvening(120);
    actions.push_back(JournalAction::startBalance("1800"));
    actions.push_back(JournalAction::numberPlayed(23));
    actions.push_back(JournalAction::undo());  // leaves 23 in the entry field
    const std::span<const JournalAction> before(actions.begin(), actions.end());
    const std::size_t half = actions.size() / 2;
    const EveningLimits limits{40, std::nullopt, 100};

    std::unique_ptr<Table> straight = started(limits, "1200", 3);
    std::vector<JournalAction> taken;
    for (const JournalAction& action : before) {
        if (play(*straight, action)) {
            taken.push_back(action);
        }
    }
    const std::int64_t straightId = *straight->recorder().evening();
    ASSERT_TRUE(straight->recorder().close());

    // The first half at table 2, ended; the continuation waits in it.
    std::unique_ptr<Table> first = started(limits, "1200", 2);
    for (const JournalAction& action : before.first(half)) {
        play(*first, action);
    }
    const std::int64_t id = *first->recorder().evening();
    ASSERT_TRUE(first->recorder().close());
    first.reset();

    // A table whose evening has an action but no coup: the evening given
    // way is ended and kept.
    std::unique_ptr<Table> later = started({}, "1000", 1);
    later->setStartBalance("700");
    const std::int64_t givenWay = *later->recorder().evening();
    const Table::Continued continued = later->continueEvening(id);
    ASSERT_EQ(continued.result, Result::Continued);
    EXPECT_TRUE(continued.resumed.resumed);
    EXPECT_EQ(later->limits(), limits);
    EXPECT_EQ(stored(folder(), givenWay).summary.status, EveningStatus::Ended);
    EXPECT_EQ(stored(folder(), id).summary.status, EveningStatus::Open);
    for (const JournalAction& action : before.subspan(half)) {
        play(*later, action);
    }

    EXPECT_TRUE(later->session().game() == straight->session().game());
    EXPECT_TRUE(sameCoups(later->session().coups(), straight->session().coups()));
    EXPECT_EQ(later->statistics().points(), straight->statistics().points());
    EXPECT_TRUE(sameFigures(later->statistics().figures(), straight->statistics().figures()));
    for (const LimitReason limit : {LimitReason::Loss, LimitReason::Target, LimitReason::Coups}) {
        EXPECT_EQ(later->limitReachedAt(limit), straight->limitReachedAt(limit));
    }
    EXPECT_TRUE(later->limitReachedAt(LimitReason::Coups));
    // The way back reaches into the part played before the continuation.
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(later->undo().undone);
        ASSERT_TRUE(straight->undo().undone);
    }
    EXPECT_TRUE(sameCoups(later->session().coups(), straight->session().coups()));
    taken.insert(taken.end(), 3, JournalAction::undo());

    ASSERT_TRUE(later->recorder().close());
    const Stored result = stored(folder(), id);
    EXPECT_EQ(result.actions, withoutTimes(taken));
    EXPECT_EQ(result.summary.status, EveningStatus::Ended);
    EXPECT_EQ(result.summary.info.continued, 1);
    EXPECT_EQ(result.summary.info.table, 1);  // where it was played last
    EXPECT_EQ(stored(folder(), straightId).summary.info.table, 3);
    EXPECT_EQ(stored(folder(), givenWay).summary.info.table, 1);
}

// An evening that is running cannot be continued elsewhere, nor can a
// table with coups take one: nothing changes at the table asked. A table
// without any action gives its evening up entirely.
TEST_F(TableContinueTest, RefusedContinuationChangesNothing)
{
    std::unique_ptr<Table> ended = started();
    ended->enter("5");
    ended->enter("17");
    const std::int64_t endedId = *ended->recorder().evening();
    ASSERT_TRUE(ended->recorder().close());

    std::unique_ptr<Table> running = started();
    running->enter("9");
    const std::int64_t runningId = *running->recorder().evening();

    std::unique_ptr<Table> empty = started({}, "1500");
    const std::int64_t emptyId = *empty->recorder().evening();
    EXPECT_EQ(empty->continueEvening(runningId).result, Result::Open);
    EXPECT_EQ(running->continueEvening(endedId).result, Result::Failed);  // it has a coup
    EXPECT_EQ(empty->continueEvening(runningId + 1000).result, Result::NotFound);
    EXPECT_EQ(empty->recorder().evening(), emptyId);
    EXPECT_EQ(eveningsIn(folder()), 3u);
    EXPECT_EQ(stored(folder(), endedId).summary.status, EveningStatus::Ended);

    ASSERT_EQ(empty->continueEvening(endedId).result, Result::Continued);
    EXPECT_EQ(empty->session().coups().size(), 2u);
    EXPECT_EQ(empty->session().game().bank().Anfangssaldo(), 1000);
    EXPECT_EQ(eveningsIn(folder()), 2u);  // its own evening, without any action, is gone
    EXPECT_TRUE(empty->enter("32").result.accepted());
    EXPECT_EQ(running->session().coups().size(), 1u);
}

// Three tables die at once: one finding offers all three evenings with
// their tables, each is resumed at a table of its own in this one process,
// and none is offered again while they run.
TEST_F(TableContinueTest, SeveralUnfinishedEveningsResumeEachAtATableOfItsOwn)
{
    const std::vector<std::vector<const char*>> played = {{"5", "17", "32"}, {"12", "12"}, {"3", "35", "19", "8"}};
    std::vector<std::unique_ptr<Table>> dying;
    for (std::size_t i = 0; i < played.size(); ++i) {
        dying.push_back(started({}, "1000", static_cast<int>(i) + 1));
    }
    for (std::size_t i = 0; i < played.size(); ++i) {
        for (const char* number : played[i]) {
            dying[i]->enter(number);
        }
    }
    dying[1]->undo();  // "12" back in table 2's entry field
    std::vector<GameSession> sessions;
    std::vector<std::int64_t> ids;
    for (const std::unique_ptr<Table>& table : dying) {
        sessions.push_back(table->session());
        ids.push_back(*table->recorder().evening());
    }
    dying.clear();  // all three die without ending

    Tables finder(folder());
    EXPECT_FALSE(finder.openJournal().change);
    std::vector<EveningOffer> offers = finder.unfinished();
    ASSERT_EQ(offers.size(), 3u);
    std::vector<std::unique_ptr<Table>> tables;
    for (std::size_t i = 0; i < offers.size(); ++i) {
        const Tables::Unfinished summary = Tables::summary(offers[i]);
        EXPECT_EQ(summary.table, static_cast<int>(i) + 1);
        EXPECT_EQ(summary.coups, sessions[i].coups().size());
        EXPECT_EQ(summary.balance, listedBalance(ids[i]));
        tables.push_back(std::make_unique<Table>(folder(), EveningLimits{}, summary.table));
        const Table::Resumed resumed = tables.back()->resume(std::move(offers[i]));
        EXPECT_TRUE(resumed.resumed);
        EXPECT_EQ(resumed.entryText, i == 1 ? "12" : "");
        EXPECT_TRUE(tables.back()->session().game() == sessions[i].game());
        EXPECT_TRUE(sameCoups(tables.back()->session().coups(), sessions[i].coups()));
    }
    EXPECT_TRUE(finder.unfinished().empty());
    Tables other(folder());
    other.openJournal();
    EXPECT_TRUE(other.unfinished().empty());

    // Each goes on recording into its own evening.
    for (std::size_t i = 0; i < tables.size(); ++i) {
        tables[i]->enter("0");
        ASSERT_TRUE(tables[i]->recorder().close());
        const Stored evening = stored(folder(), ids[i]);
        EXPECT_EQ(evening.summary.info.table, static_cast<int>(i) + 1);
        EXPECT_EQ(evening.summary.figures.coups, sessions[i].coups().size() + 1);
    }
}

// "Nein" for all: none is offered again, and the tables start afresh.
TEST_F(TableContinueTest, DeclinedEveningsAreNotOfferedAgain)
{
    {
        std::unique_ptr<Table> one = started({}, "1000", 1);
        std::unique_ptr<Table> two = started({}, "1000", 2);
        one->enter("4");
        two->enter("7");
    }
    Tables finder(folder());
    finder.openJournal();
    const std::vector<EveningOffer> offers = finder.unfinished();
    ASSERT_EQ(offers.size(), 2u);
    finder.decline(offers);
    EXPECT_TRUE(finder.unfinished().empty());
    Tables again(folder());
    again.openJournal();
    EXPECT_TRUE(again.unfinished().empty());
}

// An evening of table 1 continued at table 2 is recorded at table 2: after
// a crash of both, each evening is offered and resumed at its own table.
TEST_F(TableContinueTest, AContinuedEveningIsRecordedAtTheTableItIsPlayedAtNow)
{
    std::unique_ptr<Table> first = started({}, "1000", 1);
    first->enter("5");
    const std::int64_t older = *first->recorder().evening();
    ASSERT_TRUE(first->recorder().close());
    first.reset();

    std::unique_ptr<Table> one = started({}, "1000", 1);
    one->enter("17");
    const std::int64_t newer = *one->recorder().evening();
    std::unique_ptr<Table> two = started({}, "1000", 2);
    ASSERT_EQ(two->continueEvening(older).result, Result::Continued);
    EXPECT_EQ(stored(folder(), older).summary.info.table, 2);
    two->enter("8");
    one.reset();
    two.reset();  // both die

    Tables finder(folder());
    finder.openJournal();
    std::vector<EveningOffer> offers = finder.unfinished();
    ASSERT_EQ(offers.size(), 2u);
    std::map<std::int64_t, int> tableOf;
    for (const EveningOffer& offer : offers) {
        tableOf[offer.id()] = offer.table();
    }
    EXPECT_EQ(tableOf, (std::map<std::int64_t, int>{{older, 2}, {newer, 1}}));

    // Resumed where a table of that number is taken: recorded at the table
    // that plays it now.
    Table elsewhere(folder(), {}, 3);
    EveningOffer& offer = offers.front().id() == older ? offers.front() : offers.back();
    ASSERT_TRUE(elsewhere.resume(std::move(offer)).resumed);
    EXPECT_EQ(stored(folder(), older).summary.info.table, 3);
}

// Another program took an offered evening up, played on and died while the
// question was open here: "Ja" goes on with the evening as the journal
// holds it, so that the screen and the journal agree, Ctrl+Z included.
TEST_F(TableContinueTest, AnEveningPlayedOnElsewhereWhileOfferedIsReplayedAgain)
{
    {
        std::unique_ptr<Table> dying = started();
        for (const char* n : {"1", "2", "3", "4", "5"}) {
            dying->enter(n);
        }
    }
    Tables program(folder());
    program.openJournal();
    std::vector<EveningOffer> offers = program.unfinished();
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers.front().coups(), 5u);
    {
        Tables other(folder());
        other.openJournal();
        std::vector<EveningOffer> same = other.unfinished();
        ASSERT_EQ(same.size(), 1u);
        Table dying(folder(), {});
        ASSERT_TRUE(dying.resume(std::move(same.front())).resumed);
        dying.enter("7");
        dying.enter("3");
    }  // dies too: a table's end leaves its evening unfinished

    Table& asking = program.open({});
    ASSERT_TRUE(asking.resume(std::move(offers.front())).resumed);
    EXPECT_EQ(asking.session().coups().size(), 7u);
    EXPECT_EQ(asking.session().coups().back().number, 3);
    const Table::Undo back = asking.undo();
    EXPECT_TRUE(back.undone);
    EXPECT_EQ(back.entryText, "3");
    ASSERT_TRUE(asking.recorder().close());
    std::vector<JournalAction> expected;
    for (const Number n : {1, 2, 3, 4, 5, 7, 3}) {
        expected.push_back(JournalAction::numberPlayed(n, 0));
    }
    expected.push_back(JournalAction::undo(0));
    EXPECT_EQ(recorded(), expected);
}

}  // namespace
}  // namespace tavolix
