// SPDX-License-Identifier: GPL-3.0-or-later
// Imported evenings: the file they came from, the same numbers found when
// they are imported again (in files of the current and of an older
// version), and the day they were played on.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "JournalFolderTest.h"
#include "JournalTestSupport.h"
#include "journal/EveningJournal.h"
#include "journal/ImportedNumbers.h"
#include "journal/PlayedDay.h"
#include "platform/Utf8Path.h"

namespace tavolix {
namespace {

namespace fs = std::filesystem;

class ImportedEveningsTest : public test::JournalFolderTest {};

ImportedEvening importedOf(std::vector<Number> numbers, std::string file = "wiesbaden.txt")
{
    ImportedEvening evening;
    evening.startBalance = 1000;
    evening.casino = "Spielbank Wiesbaden";
    evening.casinoTable = "Tisch 5";
    evening.playedOn = "19.04.2024";
    evening.sourceFile = std::move(file);
    for (const Number n : numbers) {
        evening.actions.push_back(n == 37 ? JournalAction::reset(5) : JournalAction::numberPlayed(n, 5));
    }
    return evening;
}

TEST_F(ImportedEveningsTest, KeepsItsFileAndFindsTheSameNumbersImportedAgain)
{
    std::unique_ptr<EveningJournal> journal = openJournal();
    const ImportedEvening first = importedOf({1, 2, 3, 37, 4});
    EXPECT_TRUE(journal->sameNumbers(first).empty());
    const std::vector<ImportedEvening> once{first};
    const std::int64_t id = journal->importEvenings(once, 1000).front();
    EXPECT_EQ(journal->info(id)->sourceFile, "wiesbaden.txt");

    // The same numbers from another file, at another time: found. A reset
    // more or less, a number changed, one more or one less: not.
    ImportedEvening again = importedOf({1, 2, 3, 37, 4}, "kopie.csv");
    for (JournalAction& action : again.actions) {
        action.timeMs = 99'999;
    }
    const std::vector<EveningInfo> found = journal->sameNumbers(again);
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found.front().id, id);
    for (const std::vector<Number>& other :
         {std::vector<Number>{1, 2, 3, 4}, {1, 2, 3, 37, 5}, {1, 2, 3, 37}, {1, 2, 3, 37, 4, 4}, {4, 37, 3, 2, 1}}) {
        EXPECT_TRUE(journal->sameNumbers(importedOf(other)).empty()) << other.size();
    }
    // A played evening is no import of a file.
    const std::int64_t played = journal->begin(1000);
    for (const Number n : {1, 2, 3}) {
        journal->append(played, JournalAction::numberPlayed(n));
    }
    journal->end(played);
    EXPECT_TRUE(journal->sameNumbers(importedOf({1, 2, 3})).empty());
    EXPECT_EQ(journal->info(played)->sourceFile, "");
}

// A file of version 4 gets what the numbers of its imported evenings are
// known by as it is migrated, and reads its evenings as before.
TEST_F(ImportedEveningsTest, MigratesImportedEveningsOfAVersion4File)
{
    fs::create_directories(folder());
    sql(R"(
        CREATE TABLE evenings (id INTEGER PRIMARY KEY AUTOINCREMENT, started_at INTEGER NOT NULL,
          ended_at INTEGER, start_balance INTEGER NOT NULL, declined INTEGER NOT NULL DEFAULT 0,
          loss_limit INTEGER, win_target INTEGER, coup_limit INTEGER,
          table_number INTEGER NOT NULL DEFAULT 1, continued INTEGER NOT NULL DEFAULT 0, continued_at INTEGER,
          imported INTEGER NOT NULL DEFAULT 0, casino TEXT, casino_table TEXT, played_on TEXT);
        CREATE TABLE actions (evening INTEGER NOT NULL, seq INTEGER NOT NULL, code INTEGER NOT NULL,
          at INTEGER NOT NULL, text TEXT, PRIMARY KEY (evening, seq)) WITHOUT ROWID;
        INSERT INTO evenings (started_at, ended_at, start_balance, imported, casino, casino_table, played_on)
          VALUES (100, 100, 1000, 1, 'Spielbank Wiesbaden', 'Tisch 5', '19.04.2024');
        INSERT INTO evenings (started_at, ended_at, start_balance) VALUES (200, 300, 1000);
        INSERT INTO actions VALUES (1, 0, 1, 100, NULL), (1, 1, 2, 100, NULL), (1, 2, 3, 100, NULL),
                                   (1, 3, 37, 100, NULL), (1, 4, 4, 100, NULL),
                                   (2, 0, 1, 210, NULL), (2, 1, 2, 220, NULL), (2, 2, 3, 230, NULL),
                                   (2, 3, 37, 240, NULL), (2, 4, 4, 250, NULL);
        PRAGMA user_version = 4;
    )");
    std::unique_ptr<EveningJournal> journal = openJournal();
    ASSERT_TRUE(journal);
    const std::vector<EveningInfo> found = journal->sameNumbers(importedOf({1, 2, 3, 37, 4}));
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found.front().id, 1);
    EXPECT_EQ(found.front().casinoTable, "Tisch 5");
    EXPECT_EQ(found.front().sourceFile, "");
    EXPECT_EQ(journal->list().size(), 2U);
    EXPECT_EQ(journal->summary(1)->figures.coups, 4U);
}

TEST(PlayedDay, ReadsTheDatesFilesGiveAndRefusesOthers)
{
    const std::vector<std::pair<std::string, std::optional<int>>> cases = {
        {"19.04.2024", 20240419}, {"19.4.24", 20240419},  {"2024-04-19", 20240419}, {" 1.1.2025 ", 20250101},
        {"29.02.2024", 20240229}, {"29.02.2023", std::nullopt}, {"31.04.2024", std::nullopt},
        {"19.13.2024", std::nullopt}, {"", std::nullopt}, {"Freitag", std::nullopt}, {"19.04.2024 abends", std::nullopt},
        {"2024-4-19", 20240419}, {"19.04.202", std::nullopt},
    };
    for (const auto& [text, day] : cases) {
        EXPECT_EQ(PlayedDay::parse(text), day) << text;
    }
    EXPECT_EQ(PlayedDay::iso(20240419), "2024-04-19");
    EXPECT_EQ(PlayedDay::german(20240419), "19.04.2024");
}

TEST(PlayedDay, SortsImportedEveningsByTheirDayAndPlayedOnesByTheirStart)
{
    EveningInfo played;
    played.startedAtMs = 1'713'546'000'000;  // 19.04.2024, 17:00 UTC: that day in any zone from -5 to +6 hours
    EveningInfo sameDay;
    sameDay.imported = true;
    sameDay.playedOn = "19.04.2024";
    sameDay.startedAtMs = 1'800'000'000'000;  // imported much later
    EveningInfo dayBefore = sameDay;
    dayBefore.playedOn = "2024-04-18";
    EveningInfo undated = sameDay;
    undated.playedOn = "";
    EXPECT_LT(PlayedDay::sortKey(dayBefore), PlayedDay::sortKey(sameDay));
    EXPECT_LT(PlayedDay::sortKey(sameDay), PlayedDay::sortKey(played));
    EXPECT_LT(PlayedDay::sortKey(played), PlayedDay::sortKey(undated));  // by the moment of its import
    EXPECT_EQ(PlayedDay::of(sameDay), 20240419);
    EXPECT_EQ(PlayedDay::of(undated), std::nullopt);
}

}  // namespace
}  // namespace tavolix
