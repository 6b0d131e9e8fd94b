// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>

#include "JournalTestSupport.h"
#include "journal/EveningJournal.h"
#include "journal/EveningRecorder.h"
#include "journal/EveningSummaryCache.h"

namespace tavolix {
namespace {

// A replay that counts its calls and gives the evening's id as its coups,
// so that a wrong evening's figures show.
struct CountingReplay {
    // Shared by all the functions replay() hands out, because they capture this; the object must
    // outlive them.
    int calls = 0;
    EveningSummaryCache::Replay replay()
    {
        return [this](const EveningInfo& info) {
            ++calls;
            EveningSummaryCache::Replayed replayed;
            replayed.figures.coups = static_cast<std::uint64_t>(info.id);
            return replayed;
        };
    }
};

EveningInfo ended(std::int64_t id)
{
    EveningInfo info;
    info.id = id;
    info.startedAtMs = 1000;
    info.endedAtMs = 2000;
    info.startBalance = 500;
    return info;
}

TEST(EveningSummaryCache, ReplaysAnEveningOnlyWhenWhatItsFiguresFollowFromChanged)
{
    // runs leaves out the end time before the first lookup, change is applied between the first
    // and second, and replayed tells whether the second must call the replay again.
    struct Case {
        const char* what;
        bool runs;
        std::function<void(EveningInfo&, std::int64_t&)> change;
        bool replayed;
    };
    const auto nothing = [](EveningInfo&, std::int64_t&) {};
    const auto action = [](EveningInfo&, std::int64_t& next) { ++next; };
    // Apart from the two that change nothing, the cases alter a single input, so a failure names
    // the one that was missed or taken into account without need.
    const Case cases[] = {
        {"nothing", false, nothing, false},
        {"nothing while it runs", true, nothing, false},
        {"the table", false, [](EveningInfo& i, std::int64_t&) { i.table = 3; }, false},
        {"an action while it runs", true, action, true},
        // Only a continued evening takes actions after its end.
        {"the next seq of an ended evening", false, action, false},
        {"continued", false, [](EveningInfo& i, std::int64_t&) { i.continued = 1; }, true},
        {"running again", false, [](EveningInfo& i, std::int64_t&) { i.endedAtMs.reset(); }, true},
        {"ended", true, [](EveningInfo& i, std::int64_t&) { i.endedAtMs = 3000; }, true},
        {"a later end", false, [](EveningInfo& i, std::int64_t&) { i.endedAtMs = 3000; }, true},
        {"the limits", true, [](EveningInfo& i, std::int64_t&) { i.limits.lossLimit = 50; }, true},
        {"the start balance", false, [](EveningInfo& i, std::int64_t&) { i.startBalance = 600; }, true},
        {"the start", false, [](EveningInfo& i, std::int64_t&) { i.startedAtMs = 999; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EveningSummaryCache cache;
        CountingReplay counting;
        EveningInfo info = ended(7);
        if (c.runs) {
            info.endedAtMs.reset();
        }
        std::int64_t nextSeq = 300;
        // A second evening is put in first, so that a replay of evening 7 that disturbed its
        // neighbour would show below.
        cache.of(ended(8), 10, counting.replay());
        EXPECT_EQ(cache.of(info, nextSeq, counting.replay()).figures.coups, 7u);
        c.change(info, nextSeq);
        EXPECT_EQ(cache.of(info, nextSeq, counting.replay()).figures.coups, 7u);
        // Evenings 8 and 7 cost one replay each, which makes 2; a change that matters adds a
        // third.
        EXPECT_EQ(counting.calls, c.replayed ? 3 : 2);
        // The changed one is kept from now on; the other was never touched.
        cache.of(info, nextSeq, counting.replay());
        EXPECT_EQ(cache.of(ended(8), 10, counting.replay()).figures.coups, 8u);
        // The same count as before: neither of the two lookups since then ran a replay.
        EXPECT_EQ(counting.calls, c.replayed ? 3 : 2);
    }
}

TEST(EveningSummaryCache, ForgetsDeletedEvenings)
{
    EveningSummaryCache cache;
    CountingReplay counting;
    for (std::int64_t id : {1, 2, 3}) {
        cache.of(ended(id), 5, counting.replay());
    }
    // Drops evening 2 and leaves 3 in place, so that forget() has something to remove.
    cache.keepOnly({1, 3});
    cache.forget(3);
    for (std::int64_t id : {1, 2, 3}) {
        cache.of(ended(id), 5, counting.replay());
    }
    // Three replays fill the cache. In the second round 2 and 3 are played again, while 1 is still
    // kept.
    EXPECT_EQ(counting.calls, 3 + 2);
}

// A running evening is played on from the actions that came since it was
// last read, and from its first action when anything else changed.
TEST(EveningSummaryCache, PlaysARunningEveningOnFromTheActionsThatCame)
{
    EveningSummaryCache cache;
    CountingReplay counting;
    std::vector<std::int64_t> playedFrom;
    const EveningSummaryCache::PlayOn playOn = [&playedFrom](const EveningInfo&, std::int64_t fromSeq,
                                                              PlayedEvening& played) {
        playedFrom.push_back(fromSeq);
        played.play(JournalAction::numberPlayed(5));
    };
    EveningInfo info = ended(7);
    info.endedAtMs.reset();
    EXPECT_EQ(cache.of(info, 300, counting.replay(), playOn).figures.coups, 1u);
    EXPECT_EQ(cache.of(info, 300, counting.replay(), playOn).figures.coups, 1u);
    EXPECT_EQ(cache.of(info, 302, counting.replay(), playOn).figures.coups, 2u);
    info.limits.coupLimit = 9;
    EXPECT_EQ(cache.of(info, 302, counting.replay(), playOn).figures.coups, 1u);
    EXPECT_EQ(cache.of(info, 303, counting.replay(), playOn).figures.coups, 2u);
    EXPECT_EQ(playedFrom, (std::vector<std::int64_t>{0, 300, 0, 302}));
    EXPECT_EQ(counting.calls, 0);
    // Ended, it is replayed once and kept as any ended evening.
    info.endedAtMs = 5000;
    EXPECT_EQ(cache.of(info, 303, counting.replay(), playOn).figures.coups, 7u);
    EXPECT_EQ(cache.of(info, 303, counting.replay(), playOn).figures.coups, 7u);
    EXPECT_EQ(counting.calls, 1);
    EXPECT_EQ(playedFrom.size(), 4u);
}

class KeptSummariesTest : public test::TempFolderTest {
protected:
    // The list as a journal that has kept nothing reads it.
    std::vector<EveningSummary> freshList()
    {
        // A new journal on the same folder has no figures from earlier readings, so it works them
        // out from what is stored. It is opened read-only beside the journal under test.
        EveningJournal::Opened opened = EveningJournal::open(folder(), EveningJournal::Mode::ReadOnly);
        // ASSERT cannot be used in a function that returns a value, so a failed open is reported
        // here and an empty list returned.
        EXPECT_TRUE(opened.journal) << opened.error;
        return opened.journal ? opened.journal->list() : std::vector<EveningSummary>{};
    }
    void expectAsFresh(const std::vector<EveningSummary>& listed)
    {
        const std::vector<EveningSummary> fresh = freshList();
        // The loop indexes both lists by the length of the first, so unequal lengths must stop
        // here.
        ASSERT_EQ(listed.size(), fresh.size());
        for (std::size_t i = 0; i < listed.size(); ++i) {
            SCOPED_TRACE(listed[i].info.id);
            EXPECT_EQ(listed[i].info.id, fresh[i].info.id);
            EXPECT_EQ(listed[i].figures, fresh[i].figures);
            EXPECT_EQ(listed[i].info.endedAtMs, fresh[i].info.endedAtMs);
            EXPECT_EQ(listed[i].info.continued, fresh[i].info.continued);
        }
    }
};

// Every change a player can make to an evening between two readings of the
// list shows in the next one, as a journal that kept nothing reads it.
TEST_F(KeptSummariesTest, TheListFollowsEveryChangeOfTheJournal)
{
    EveningJournal::Opened opened = EveningJournal::open(folder());
    ASSERT_TRUE(opened.journal) << opened.error;
    EveningJournal& journal = *opened.journal;
    const std::int64_t first = journal.begin(1000, {}, 100);
    // 30 numbers, with two undos after the 23rd; the resets and start balances of mixedEvening()
    // come later than that.
    for (const JournalAction& action : test::mixedEvening(30)) {
        journal.append(first, action);
    }
    journal.end(first, 200);
    const std::int64_t running = journal.begin(500, {}, 300);
    // This first reading gives the journal figures to keep; the readings below must notice that
    // they no longer hold.
    expectAsFresh(journal.list());

    journal.append(running, JournalAction::numberPlayed(17));
    std::vector<EveningSummary> listed = journal.list();
    // The list is newest first: the running evening, begun at 300, is at 0 and the first one at 1.
    EXPECT_EQ(listed.at(0).figures.coups, 1u);
    expectAsFresh(listed);

    journal.append(running, JournalAction::undo());
    // Undo, limits and end fall between two readings, so one reading has to catch up with all
    // three.
    journal.setLimits(running, EveningLimits{5, 5, 1});
    journal.end(running, 400);
    expectAsFresh(journal.list());

    // Taken before the evening is continued, to show below that the new number is added to the old
    // coups instead of replacing them.
    const std::uint64_t coupsBefore = journal.list().at(1).figures.coups;
    ASSERT_EQ(journal.continueEvening(first, 500).result, EveningJournal::ContinueResult::Continued);
    journal.append(first, JournalAction::numberPlayed(0));
    // Read while the evening runs again, then once more after its new end, as both states must be
    // followed.
    expectAsFresh(journal.list());
    journal.end(first, 600);
    listed = journal.list();
    EXPECT_EQ(listed.at(1).figures.coups, coupsBefore + 1);
    expectAsFresh(listed);

    // The evening was ended above, at 400; an evening still running would be refused as open.
    EXPECT_EQ(journal.remove(running), EveningJournal::RemoveResult::Removed);
    const std::int64_t later = journal.begin(700, {}, 800);
    journal.append(later, JournalAction::numberPlayed(3));
    expectAsFresh(journal.list());
    ASSERT_TRUE(journal.summary(first));
    // The evening begun at 800 is now the newest, so the first one is still at index 1.
    EXPECT_EQ(journal.summary(first)->figures, freshList().at(1).figures);
}

// A running evening read after every action, its figures played on from
// what came since, reads as a journal that kept nothing reads it: through
// undos, "Reset", new start balances and new limits.
TEST_F(KeptSummariesTest, ARunningEveningReadAfterEveryActionReadsAsFresh)
{
    EveningJournal::Opened opened = EveningJournal::open(folder());
    ASSERT_TRUE(opened.journal) << opened.error;
    EveningJournal& journal = *opened.journal;
    const std::int64_t running = journal.begin(1000, EveningLimits{80, std::nullopt, 250}, 100);
    const std::vector<JournalAction> actions = test::mixedEvening(260);
    for (std::size_t i = 0; i < actions.size(); ++i) {
        journal.append(running, actions[i]);
        if (i == 150) {
            journal.setLimits(running, EveningLimits{std::nullopt, 30, std::nullopt});
        }
        if (i % 3 == 0 || i + 1 == actions.size()) {
            SCOPED_TRACE(i);
            const std::optional<EveningSummary> summary = journal.summary(running);
            ASSERT_TRUE(summary);
            const std::vector<EveningSummary> fresh = freshList();
            ASSERT_EQ(fresh.size(), 1u);
            ASSERT_EQ(summary->figures, fresh[0].figures);
            ASSERT_EQ(summary->skippedActions, fresh[0].skippedActions);
        }
    }
    expectAsFresh(journal.list());
}

// With a replay budget the newest evenings are played until it is spent;
// the others come without figures until summary() plays them, and then are
// kept like the rest.
TEST_F(KeptSummariesTest, AReplayBudgetLeavesTheOlderEveningsForLater)
{
    EveningJournal::Opened opened = EveningJournal::open(folder());
    ASSERT_TRUE(opened.journal) << opened.error;
    EveningJournal& journal = *opened.journal;
    for (int evening = 0; evening < 4; ++evening) {
        const std::int64_t id = journal.begin(1000, {}, 100 * evening);
        // The evenings get 1, 2, 3 and 4 numbers in turn, so the newest costs the most to play.
        for (int n = 0; n <= evening; ++n) {
            journal.append(id, JournalAction::numberPlayed(n + 1));
        }
        journal.end(id, 100 * evening + 50);
    }
    // Newest first: 4 actions, 3 (the budget of 5 is spent after them), 2, 1.
    std::vector<EveningSummary> listed = journal.list(5);
    ASSERT_EQ(listed.size(), 4u);
    EXPECT_TRUE(listed[0].figuresKnown);
    // After the first evening 4 of the 5 are used, so the second is still played, and in full: 7
    // actions altogether. The budget is a threshold for starting an evening, not a hard limit.
    EXPECT_TRUE(listed[1].figuresKnown);
    EXPECT_FALSE(listed[2].figuresKnown);
    EXPECT_FALSE(listed[3].figuresKnown);
    // Zero stands here for figures not worked out, though the evening has two coups; figuresKnown
    // has to be asked first.
    EXPECT_EQ(listed[2].figures.coups, 0u);
    // The status does not depend on a replay and is right even without figures.
    EXPECT_EQ(listed[2].status, EveningStatus::Ended);

    // Plays the oldest evening by itself, outside any list budget.
    ASSERT_TRUE(journal.summary(listed[3].info.id));
    listed = journal.list(0);  // played ones are kept: nothing to play now but the third
    EXPECT_TRUE(listed[0].figuresKnown && listed[1].figuresKnown && listed[3].figuresKnown);
    EXPECT_FALSE(listed[2].figuresKnown);
    EXPECT_EQ(listed[3].figures.coups, 1u);
    // Without a budget the one evening still missing is played too.
    listed = journal.list();
    EXPECT_TRUE(listed[2].figuresKnown);
    expectAsFresh(listed);
}

// An evening that was started and never played is no evening to keep; one
// with any action, even only a start balance, is.
TEST_F(KeptSummariesTest, AnEveningWithoutActionsIsRemovedWhenItEnds)
{
    struct Case {
        const char* what;
        std::vector<JournalAction> actions;
        bool kept;
    };
    const Case cases[] = {
        {"nothing played", {}, false},
        {"a number", {JournalAction::numberPlayed(5)}, true},
        {"a start balance only", {JournalAction::startBalance("800")}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The recorder lives in a block of its own, so that it is closed and gone before the
            // journal is opened to look at the result.
            EveningRecorder recorder(folder());
            recorder.open();
            recorder.start(1000);
            for (const JournalAction& action : c.actions) {
                recorder.record(action);
            }
            // Closing succeeds as well when it removes the evening.
            EXPECT_TRUE(recorder.close());
        }
        EveningJournal::Opened opened = EveningJournal::open(folder());
        ASSERT_TRUE(opened.journal) << opened.error;
        const std::vector<EveningSummary> listed = opened.journal->list();
        EXPECT_EQ(listed.size(), c.kept ? 1u : 0u);
        if (c.kept) {
            EXPECT_EQ(listed.at(0).status, EveningStatus::Ended);
            // The cases share one folder, so a kept evening must go or the next case would count
            // it.
            opened.journal->remove(listed.at(0).info.id);
        }
    }
}

// Continued and ended again without a new action, it keeps what it had.
TEST_F(KeptSummariesTest, AContinuedEveningEndedWithoutANewActionStays)
{
    std::int64_t id = 0;
    {
        EveningJournal::Opened opened = EveningJournal::open(folder());
        ASSERT_TRUE(opened.journal) << opened.error;
        id = opened.journal->begin(1000, {}, 100);
        opened.journal->append(id, JournalAction::numberPlayed(8));
        // False means that the evening was not removed: its one number is reason enough to keep
        // it, and it gets its end.
        EXPECT_FALSE(opened.journal->endOrRemoveEmpty(id, 200));
    }
    EveningRecorder recorder(folder());
    recorder.open();
    ASSERT_EQ(recorder.continueEvening(id).result, EveningJournal::ContinueResult::Continued);
    // Nothing was recorded since the evening was continued. Whether it is empty must be judged by
    // all its actions, including the 8 from before, or closing would delete it.
    EXPECT_TRUE(recorder.close());
    // Read from the folder by a new journal, so the result is what was stored and not what the
    // recorder remembers.
    const std::vector<EveningSummary> listed = freshList();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].status, EveningStatus::Ended);
    EXPECT_EQ(listed[0].figures.coups, 1u);
}

}  // namespace
}  // namespace tavolix
