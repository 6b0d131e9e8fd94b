// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "JournalTestSupport.h"
#include "journal/EveningReplay.h"
#include "journal/PermanenceExport.h"
#include "journal/PlayedEvening.h"
#include "stats/EveningAccount.h"

namespace tavolix {
namespace {

using test::mixedEvening;
using test::play;

// Replays recorded evenings and compares the outcome with the same actions played live on a
// session, and with the text exported from them. This helper compares two sessions: the game
// first, then the coups one by one, then whether an undo is possible and the first start balance.
// The replay tests build lists of actions, some with entries that cannot be played, and look at
// the session, the count of skipped actions and the standing ones. The export tests pass such
// lists with an evening's data and check the header and body.
void expectSameSession(const GameSession& replayed, const GameSession& played)
{
    EXPECT_TRUE(replayed.game() == played.game());
    ASSERT_EQ(replayed.coups().size(), played.coups().size());
    for (std::size_t i = 0; i < played.coups().size(); ++i) {
        const GameSession::Coup& a = replayed.coups()[i];
        const GameSession::Coup& b = played.coups()[i];
        ASSERT_TRUE(a.number == b.number && a.stake == b.stake && a.win == b.win && a.balance == b.balance)
            << "coup " << i;
    }
    EXPECT_EQ(replayed.canUndo(), played.canUndo());
    EXPECT_EQ(replayed.firstStartBalance(), played.firstStartBalance());
}

TEST(EveningReplay, GivesTheSessionAsPlayedWithItsUndoHistory)
{
    const std::vector<JournalAction> actions = mixedEvening();
    GameSession played;
    played.startUp(750);
    for (const JournalAction& action : actions) {
        // Stops at the first action the live game refuses, since a refused one would make the
        // expected count of zero skipped actions wrong.
        ASSERT_TRUE(play(played, action));
    }
    ReplayResult replayed = replayEvening(actions, 750);
    EXPECT_EQ(replayed.skipped, 0u);
    expectSameSession(replayed.session, played);

    // The undo history goes back to the start of the evening: taking every
    // action back on both sides keeps them equal step by step.
    while (played.canUndo()) {
        // Both sides must step together, as the loop asks only the played session whether anything
        // is left.
        ASSERT_EQ(played.undo().has_value(), replayed.session.undo().has_value());
        ASSERT_TRUE(replayed.session.game() == played.game());
    }
    // A replayed history longer than the played one would show here.
    EXPECT_FALSE(replayed.session.canUndo());
}

TEST(EveningReplay, SkipsAndCountsWhatCannotBePlayed)
{
    using Kind = JournalAction::Kind;
    // Numbers run from 0 to 36, so 37 and -1 lie just outside. 1LL << 40 has 32 low zero bits: cut
    // down to 32 bits it would pass as a valid 0.
    const JournalAction bad[] = {
        {Kind::Number, 37, {}, 0},
        {Kind::Number, -1, {}, 0},
        {Kind::Number, 1LL << 40, {}, 0},
        {static_cast<Kind>(9), 5, {}, 0},
        JournalAction::startBalance("zwölf"),
        JournalAction::startBalance(""),
    };
    const std::vector<JournalAction> good = {JournalAction::numberPlayed(17), JournalAction::reset(),
                                             JournalAction::numberPlayed(4), JournalAction::startBalance("20"),
                                             JournalAction::numberPlayed(0)};
    // An undo at the start has nothing to take back; then the good actions
    // with a bad one after each.
    std::vector<JournalAction> mixed = {JournalAction::undo()};
    for (std::size_t i = 0; i < good.size(); ++i) {
        mixed.push_back(good[i]);
        mixed.push_back(bad[i % std::size(bad)]);
    }
    // The loop runs i from 0 to 4 and so takes bad[0] to bad[4]; the sixth entry, the empty start
    // balance, is added here.
    mixed.push_back(bad[5]);

    const ReplayResult clean = replayEvening(good, 1000);
    const ReplayResult replayed = replayEvening(mixed, 1000);
    // One undo at the start, one bad action after each of the five good ones and one at the end: 7
    // skipped.
    EXPECT_EQ(replayed.skipped, 1 + good.size() + 1);
    expectSameSession(replayed.session, clean.session);
    EXPECT_EQ(replayed.standing, good);
}

TEST(EveningReplay, StandingActionsLeaveOutWhatWasTakenBack)
{
    const std::vector<JournalAction> actions = {
        JournalAction::numberPlayed(1, 1), JournalAction::numberPlayed(2, 2), JournalAction::undo(3),
        JournalAction::reset(4),           JournalAction::undo(5),            JournalAction::numberPlayed(3, 6),
        JournalAction::reset(7),           JournalAction::numberPlayed(4, 8),
    };
    // The first undo takes back the 2, the second the reset after it. What remains is 1, 3, the
    // second reset and 4.
    const std::vector<JournalAction> standing = {JournalAction::numberPlayed(1, 1), JournalAction::numberPlayed(3, 6),
                                                 JournalAction::reset(7), JournalAction::numberPlayed(4, 8)};
    EXPECT_EQ(replayEvening(actions, 1000).standing, standing);

    EveningInfo info;
    info.id = 12;
    info.startedAtMs = 1'765'000'000'000;
    info.startBalance = 1000;
    const std::string text = PermanenceExport::text(info, actions);
    // rfind with position 0 matches only at the very start of the text. The table was not set, so
    // its default of 1 is expected.
    ASSERT_EQ(text.rfind("# Tavolix-Abend 12, Tisch 1, ", 0), 0u) << text;
    EXPECT_NE(text.find(", nicht beendet, Anfangssaldo 1000\n"), std::string::npos) << text;
    // Numbers share a line until a reset, which stands as R on a line of its own. Without any line
    // break, npos + 1 wraps to 0 and the whole text is compared, which fails.
    EXPECT_EQ(text.substr(text.find('\n') + 1), "1 3\nR\n4\n");
}

// The header names the start balance the first coup was played with: one
// set before the first number (even after a "Reset"), not the default the
// evening was opened with, nor one set later or taken back.
// An evening played on action by action gives, after every action, the
// figures of all its actions played again from the start: also after undos
// that take back more coups than lie between two copies of the account,
// after "Reset", new start balances, limits reached and taken back again,
// and actions that cannot be played.
TEST(PlayedEvening, GivesAfterEveryActionTheFiguresOfAReplayFromTheStart)
{
    std::vector<JournalAction> actions;
    actions.push_back(JournalAction::undo());  // nothing to take back
    std::uint32_t x = 4711;
    for (std::size_t i = 0; i < 700; ++i) {
        x = x * 1103515245u + 12345u;
        actions.push_back(JournalAction::numberPlayed(static_cast<Number>((x >> 16) % 37)));
        if (i % 53 == 52) {
            actions.push_back(JournalAction::reset());
        }
        if (i % 97 == 96) {
            actions.push_back(JournalAction::startBalance(i % 2 ? "1200" : "kein Saldo"));
            actions.push_back(JournalAction::numberPlayed(40));
        }
        if (i == 300 || i == 520) {
            // Back over more than one copy, and over the limits reached.
            actions.insert(actions.end(), 170, JournalAction::undo());
        }
        if (i % 31 == 30) {
            actions.push_back(JournalAction::undo());
        }
    }
    const EveningLimits limits{60, 200, 450};
    PlayedEvening played(1000, limits);
    int limitsTakenBack = 0;
    std::optional<LimitReason> limitBefore;
    for (std::size_t n = 0; n < actions.size(); ++n) {
        played.play(actions[n]);
        const ReplayResult replayed = replayEvening(std::span(actions).first(n + 1), 1000);
        const EveningFigures expected = EveningAccount::of(replayed.session, limits);
        ASSERT_EQ(played.figures(), expected) << "after action " << n;
        ASSERT_EQ(played.skipped(), replayed.skipped) << "after action " << n;
        limitsTakenBack += limitBefore && !expected.limit ? 1 : 0;
        limitBefore = expected.limit;
    }
    // The evening went through what the copies must get right.
    EXPECT_GT(limitsTakenBack, 0);
    EXPECT_TRUE(limitBefore.has_value());
}

// The header names the start balance the first coup was played with: one
// set before the first number (even after a "Reset"), not the default the
// evening was opened with, nor one set later or taken back.
TEST(PermanenceExportTest, HeaderNamesTheStartBalanceOfTheFirstCoup)
{
    using A = JournalAction;
    struct Case {
        const char* name;
        std::vector<JournalAction> actions;
        const char* balance;
    };
    const std::vector<Case> cases = {
        {"set before the first number", {A::startBalance("500"), A::numberPlayed(7), A::startBalance("2000")}, "500"},
        {"after a reset", {A::reset(), A::startBalance("750"), A::numberPlayed(7)}, "750"},
        {"set and taken back", {A::startBalance("500"), A::undo(), A::numberPlayed(7)}, "1000"},
        {"no coup yet", {A::startBalance("300")}, "300"},
    };
    EveningInfo info;
    info.id = 3;
    info.table = 2;
    // Differs from the balances set in the cases, so only the one taken back by an undo may fall
    // back to it.
    info.startBalance = 1000;
    info.startedAtMs = 1'765'000'000'000;
    info.endedAtMs = 1'765'000'600'000;
    for (const Case& c : cases) {
        const std::string text = PermanenceExport::text(info, c.actions);
        const std::string header = text.substr(0, text.find('\n'));
        EXPECT_EQ(header.rfind("# Tavolix-Abend 3, Tisch 2, ", 0), 0u) << c.name << ": " << header;
        EXPECT_NE(header.find(" bis "), std::string::npos) << c.name << ": " << header;
        // Anchored at the end of the header, so that 5000 cannot pass for 500.
        EXPECT_TRUE(header.ends_with(std::string(", Anfangssaldo ") + c.balance)) << c.name << ": " << header;
    }
}

}  // namespace
}  // namespace tavolix
