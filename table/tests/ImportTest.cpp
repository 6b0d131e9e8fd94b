// SPDX-License-Identifier: GPL-3.0-or-later
// Permanence files of every layout imported as evenings, against the same
// numbers typed at a table.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "TableFixture.h"
#include "journal/EveningSheet.h"
#include "journal/SessionImport.h"
#include "permanence/PermanenceText.h"
#include "permanence/RouletteTable.h"
#include "stats/EveningAccount.h"

namespace tavolix {
namespace {

// Builds one sequence of numbers into several text layouts, then sends each through reader,
// session conversion and journal. What the journal stores is compared with a live table fed the
// sessions the reader returned, so a difference points at the conversion or the storing. Expected
// session counts and places are kept beside each text, as the live table cannot confirm those. Two
// further tests cover an import with one invalid evening and the way a sheet places resets and
// start balances.
struct LayoutCase {
    const char* name;
    std::string text;
    // Each session's casino, table and date as the file names them.
    std::vector<std::array<std::string, 3>> places;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LayoutCase; otherwise a failure would not print the short name.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

// Joins the half-open range from..to, so joined(Numbers, " ", 0, 3) gives "17 4 32". The default
// end is the size of Numbers, not of the argument: a shorter list needs its own end.
std::string joined(const std::vector<Number>& numbers, std::string_view separator, std::size_t from = 0,
                   std::size_t to = Numbers.size())
{
    std::string out;
    for (std::size_t i = from; i < to; ++i) {
        out += i > from ? std::string(separator) : std::string();
        out += std::to_string(numbers[i]);
    }
    return out;
}

std::string csvRows()
{
    // The escape after the byte order mark may end right before "Runde" because R is no hex digit;
    // a heading starting with A to F would be swallowed into it.
    std::string out = "\xEF\xBB\xBFRunde;\"Zahl\";Farbe\r\n";
    for (std::size_t i = 0; i < Numbers.size(); ++i) {
        const Number n = Numbers[i];
        // Zero is tested first, as it has a word of its own. The first row becomes 1;"17";schwarz
        // and the fourth 4;"0";zero.
        const char* colour = n == 0 ? "zero" : RouletteTable::isRed(n) ? "rot" : "schwarz";
        out += std::to_string(i + 1) + ";\"" + std::to_string(n) + "\";" + colour + "\r\n";
    }
    return out;
}

std::string jsonObjects()
{
    std::string out = "[";
    for (std::size_t i = 0; i < Numbers.size(); ++i) {
        out += i > 0 ? "," : "";
        // Gives {"round": 1, "number": 17} first. The running round is itself a plausible number,
        // so a reader taking the wrong field shows up in the comparison.
        out += "{\"round\": " + std::to_string(i + 1) + ", \"number\": " + std::to_string(Numbers[i]) + "}";
    }
    return out + "]";
}

// The last member has one entry per expected session: {{}} is one session without casino, table or
// date, {{}, {}} two. A reset inside a line keeps one session, while the blank line after 19
// numbers starts a second.
const std::vector<LayoutCase> Layouts = {
    {"ListsOverLines", joined(Numbers, ",", 0, 20) + "\n" + joined(Numbers, ",", 20, Numbers.size()) + "\n", {{}}},
    {"OneLongLineWithReset", joined(Numbers, " ", 0, 15) + " R " + joined(Numbers, " ", 15, Numbers.size()), {{}}},
    {"ColumnTwoSessions", "Zahl\r\n" + joined(Numbers, "\r\n", 0, 19) + "\r\n\r\n" + joined(Numbers, "\r\n", 19) + "\r\n",
     {{}, {}}},
    {"ExcelCsv", csvRows(), {{}}},
    {"JsonObjects", jsonObjects(), {{}}},
    {"Blocks",
     "Spielbank Wiesbaden, Tisch 5, 19.04.2024\n" + joined(Numbers, " ", 0, 19) +
         "\n\nSpielbank Wiesbaden, Tisch 6, 20.04.2024\n" + joined(Numbers, " ", 19) + "\n",
     {{"Spielbank Wiesbaden", "Tisch 5", "19.04.2024"}, {"Spielbank Wiesbaden", "Tisch 6", "20.04.2024"}}},
};

class ImportTest : public TableTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ImportTest, EachSessionBecomesAnEndedEveningAsIfPlayedAtTheTable)
{
    const LayoutCase& c = GetParam();
    const PermanenceText::Result read = PermanenceText::read(c.text);
    ASSERT_FALSE(read.failure);
    // Also keeps the index into places within range in the loop below.
    ASSERT_EQ(read.sessions.size(), c.places.size());

    std::vector<ImportedEvening> evenings;
    for (const PermanenceSession& session : read.sessions) {
        evenings.push_back(SessionImport::evening(session, 500, 1'700'000'000'000));
    }
    EveningJournal::Opened opened = EveningJournal::open(folder());
    ASSERT_TRUE(opened.journal) << opened.error;
    const std::vector<std::int64_t> ids = opened.journal->importEvenings(evenings, 1'700'000'000'000);
    ASSERT_EQ(ids.size(), read.sessions.size());

    for (std::size_t s = 0; s < ids.size(); ++s) {
        SCOPED_TRACE(s);
        // The same numbers typed at a table of its own.
        Table table(root_ / ("table-" + std::to_string(s)), {});
        // Has to match the 500 given to the conversion above, or balances would differ from the
        // first coup.
        ASSERT_FALSE(table.start("500"));
        for (const Number n : read.sessions[s].numbers) {
            // The reader keeps a reset as a mark among the numbers, so it is turned back into an
            // action here.
            ASSERT_TRUE(play(table, n == PermanenceText::ResetMark ? JournalAction::reset() : JournalAction::numberPlayed(n)));
        }

        const std::optional<EveningSummary> summary = opened.journal->summary(ids[s]);
        ASSERT_TRUE(summary);
        EXPECT_EQ(summary->status, EveningStatus::Ended);
        EXPECT_TRUE(summary->info.imported);
        EXPECT_EQ(summary->info.casino, c.places[s][0]);
        EXPECT_EQ(summary->info.casinoTable, c.places[s][1]);
        EXPECT_EQ(summary->info.playedOn, c.places[s][2]);
        // Equal figures would prove little if neither side had placed a bet.
        EXPECT_GT(summary->figures.bets, 0U);
        EXPECT_EQ(summary->figures, EveningAccount::of(table.session(), {}));

        // Rebuilt from the stored actions, this compares number, stake, win and balance coup by
        // coup, where the figures only sum up.
        const EveningSheet sheet = EveningSheet::of(summary->info, opened.journal->actions(ids[s]));
        std::vector<GameSession::Coup> sheetCoups;
        for (const EveningSheet::Coup& coup : sheet.coups) {
            sheetCoups.push_back(coup.played);
        }
        EXPECT_TRUE(sameCoups(sheetCoups, table.session().coups()));
    }
}

// The name becomes part of the test's name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Layouts, ImportTest, ::testing::ValuesIn(Layouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableTest, ImportWritesAllEveningsOrNone)
{
    EveningJournal::Opened opened = EveningJournal::open(folder());
    ASSERT_TRUE(opened.journal) << opened.error;
    std::vector<ImportedEvening> evenings(2);
    evenings[0].actions = {JournalAction::numberPlayed(5)};
    // 37 lies outside 0 to 36. The invalid evening comes second, after a valid one, so an import
    // that kept what it had already written would leave an entry in the list.
    evenings[1].actions = {JournalAction::numberPlayed(5), JournalAction::numberPlayed(37)};
    EXPECT_THROW(opened.journal->importEvenings(evenings), std::invalid_argument);
    EXPECT_TRUE(opened.journal->list().empty());
}

TEST_F(TableTest, SheetMarksResetsAndNewStartBalancesAtTheCoupAfterThem)
{
    std::unique_ptr<Table> table = started();
    // The undo takes back only the 9, so the 800 stays with 32 and nothing is marked at 0. The
    // last reset has no coup after it and shows up in resetAtEnd.
    for (const JournalAction& action :
         {JournalAction::numberPlayed(17), JournalAction::reset(), JournalAction::numberPlayed(4),
          JournalAction::startBalance("800"), JournalAction::numberPlayed(32), JournalAction::numberPlayed(9),
          JournalAction::undo(), JournalAction::numberPlayed(0), JournalAction::reset()}) {
        ASSERT_TRUE(play(*table, action));
    }
    table->end();
    EveningJournal::Opened opened = EveningJournal::open(folder(), EveningJournal::Mode::ReadOnly);
    ASSERT_TRUE(opened.journal);
    const std::int64_t id = *opened.journal->lastEvening();
    const EveningSheet sheet = EveningSheet::of(*opened.journal->info(id), opened.journal->actions(id));
    ASSERT_EQ(sheet.coups.size(), 4U);  // 9 was taken back
    // The opening balance from started(), not the later 800.
    EXPECT_EQ(sheet.startBalance, 1000);
    const std::vector<Number> numbers = {17, 4, 32, 0};
    const std::vector<bool> resets = {false, true, false, false};
    const std::vector<std::optional<std::int32_t>> balances = {std::nullopt, std::nullopt, 800, std::nullopt};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(sheet.coups[i].played.number, numbers[i]);
        EXPECT_EQ(sheet.coups[i].resetBefore, resets[i]);
        EXPECT_EQ(sheet.coups[i].startBalanceBefore, balances[i]);
    }
    EXPECT_TRUE(sheet.resetAtEnd);
    EXPECT_EQ(sheet.figures, opened.journal->summary(id)->figures);
}

}  // namespace
}  // namespace tavolix
