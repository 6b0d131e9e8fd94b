// SPDX-License-Identifier: GPL-3.0-or-later
// Reading permanences in the layouts casinos and trackers publish them.

#include <algorithm>
#include <fstream>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "permanence/PermanenceText.h"
#include "permanence/TextDecoding.h"

using namespace tavolix;
using Fault = PermanenceFailure::Fault;
using Layout = PermanenceText::Layout;

namespace {

// Feeds literal texts to PermanenceText::read and compares what comes back, either sessions of
// numbers or a failure with its place. Three parameterised suites share one shape: a struct holds
// the bytes and the expectation, a TEST_P body reads and compares, and an instantiation lists the
// cases under their names. sessionsOf strips a result down to its numbers where the names of
// casino and table do not matter. readFeeding reads with a callback that collects the pieces
// handed out on the way, and expectFedInOrder then holds these against the finished sessions. The
// single tests after the suites cover session headings, encoding, line starts, the size limit and
// whole archive files.
std::vector<std::vector<Number>> sessionsOf(const PermanenceText::Result& result)
{
    std::vector<std::vector<Number>> out;
    for (const PermanenceSession& session : result.sessions) {
        out.push_back(session.numbers);
    }
    return out;
}

// One text and the reading expected of it. The name becomes the last part of the test's name, so
// it has to be unique in the suite and made of letters, digits and underscores.
struct LayoutCase {
    const char* name;
    // A plain literal given here ends at its first zero byte; text with zero bytes in it has to
    // come as a std::string with its length, as Utf16Le does.
    std::string bytes;
    Layout layout;
    std::vector<std::vector<Number>> sessions;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LayoutCase. Without it a failure would show the raw bytes of the struct instead of the case's
// name.
void PrintTo(const LayoutCase& c, std::ostream* out)
{
    *out << c.name;
}

// Holds no state. Both TEST_P bodies on this fixture run for each LayoutCase, so one added case is
// checked by a plain read and by a read with a feed.
class Layouts : public testing::TestWithParam<LayoutCase> {};

TEST_P(Layouts, ReadsEverySessionInOrder)
{
    const LayoutCase& c = GetParam();
    const PermanenceText::Result result = PermanenceText::read(c.bytes);
    // The message dereferences the failure, which works because it is evaluated only when the
    // assertion fails, that is when a failure is present. The assertion also ends the test before
    // an unusable result is compared.
    ASSERT_FALSE(result.failure) << "refused at line " << result.failure->line << ", column "
                                 << result.failure->column << ": " << result.failure->text;
    EXPECT_EQ(result.layout, c.layout);
    EXPECT_EQ(sessionsOf(result), c.sessions);
}

// What a feed is given while reading: every number of the sessions, in
// order, with a share of the text read that grows to 1.
struct Fed {
    // All pieces joined end to end; where one piece stopped and the next began is not kept.
    std::vector<Number> numbers;
    // One entry for each call of the feed, so its size equals pieces.
    std::vector<double> shares;
    std::size_t pieces = 0;
};

// Only appends to fed, so the caller passes a new Fed for each text; a reused one would still hold
// the numbers of the text before.
PermanenceText::Result readFeeding(std::string_view bytes, Fed& fed)
{
    return PermanenceText::read(bytes, [&fed](std::span<const Number> numbers, double shareRead) {
        // Copies the values out of the span, so nothing here depends on the reader's buffer after
        // the call returns.
        fed.numbers.insert(fed.numbers.end(), numbers.begin(), numbers.end());
        fed.shares.push_back(shareRead);
        ++fed.pieces;
    });
}

// Sessions are joined without a mark between them: {1, 2} and {3} must have been fed as 1, 2, 3.
// Reset marks count as entries like the numbers.
void expectFedInOrder(const PermanenceText::Result& result, const Fed& fed)
{
    std::vector<Number> all;
    for (const PermanenceSession& session : result.sessions) {
        all.insert(all.end(), session.numbers.begin(), session.numbers.end());
    }
    EXPECT_EQ(fed.numbers, all);
    // front() and back() below need at least one entry. This ends only the helper, not the test
    // that called it.
    ASSERT_FALSE(fed.shares.empty());
    // Equal neighbours pass: two pieces may report the same share, but none a smaller one than the
    // piece before.
    EXPECT_TRUE(std::is_sorted(fed.shares.begin(), fed.shares.end()));
    EXPECT_GT(fed.shares.front(), 0.0);
    // Compared exactly, without a tolerance: the last piece has to report 1.0 itself, not a
    // rounded sum close to it.
    EXPECT_EQ(fed.shares.back(), 1.0);
}

TEST_P(Layouts, FeedsEveryNumberInOrder)
{
    Fed fed;
    const PermanenceText::Result result = readFeeding(GetParam().bytes, fed);
    ASSERT_FALSE(result.failure);
    expectFedInOrder(result, fed);
}

// "1,36", CR LF and "0" in little-endian UTF-16 behind its byte order mark: 2 bytes for the mark
// and 7 characters of 2 bytes make the 16. The length is needed because the text holds zero bytes.
// The literal is split because an octal escape swallows digits after it: "\0" directly before "3"
// would become the single byte \03, and \xFE would take in the "1".
const std::string Utf16Le("\xFF\xFE" "1\0,\0" "3\0" "6\0\r\0\n\0" "0\0", 16);

// The expected layouts show how close some texts are: "5\n17\n" is a Column, while several numbers
// on a line make Lists, and words of the chances beside a number leave it a Column. In a table the
// header picks the column: Zahl is taken although Runde holds numbers too. With no known name, as
// in "Zeit;Ergebnis", the only column of numbers serves, since 20:01 is none, giving 14 and 9. A
// blank line splits sessions in lists, columns and headless blocks of numbers alike: "1\r2\r\r3"
// gives {1, 2} and {3}.
INSTANTIATE_TEST_SUITE_P(
    PermanenceText, Layouts,
    testing::Values(
        LayoutCase{"lines_of_numbers", "12,32,11\n36,6\n", Layout::Lists, {{12, 32, 11, 36, 6}}},
        LayoutCase{"one_long_line_without_end", "26, 12; 4\t11 1", Layout::Lists, {{26, 12, 4, 11, 1}}},
        LayoutCase{"a_blank_line_begins_a_session", "1,2\n\n3\n", Layout::Lists, {{1, 2}, {3}}},
        LayoutCase{"comments_and_resets", "# Tisch 3\n1 R 2 reset 3 # am Ende\n", Layout::Lists,
                   {{1, PermanenceText::ResetMark, 2, PermanenceText::ResetMark, 3}}},
        LayoutCase{"one_a_line_with_header", "timeseries\n5\n17\n\n0\n", Layout::Column, {{5, 17}, {0}}},
        LayoutCase{"one_a_line_without_header", "5\n17\n", Layout::Column, {{5, 17}}},
        LayoutCase{"csv_semicolon_excel", "\xEF\xBB\xBFRunde;Zahl;Farbe\r\n1;5;rot\r\n2;0;grün\r\n3;10;schwarz\r\n",
                   Layout::Table, {{5, 0, 10}}},
        LayoutCase{"csv_quoted_with_other_columns",
                   "\"Round\",\"Winning Number\",\"Odd/Even\",\"High/Low\",\"Dozen\"\n\"1\",\"36\",\"even\",\"high\",\"3rd\"\n"
                   "\"2\",\"7\",\"odd\",\"low\",\"1st\"\n",
                   Layout::Table, {{36, 7}}},
        LayoutCase{"csv_tab_and_case", "COUP\tzeit\n12\t20:01\n3\t20:02\n", Layout::Table, {{12, 3}}},
        // The simulator's rows: "coup" counts, "number" holds the numbers,
        // whichever comes first; a "Reset" is an "R" row.
        LayoutCase{"csv_number_column_before_coup", "coup,number,stake\n1,12,0\n2,13,0\n2,R,0\n3,0,5\n",
                   Layout::Table, {{12, 13, PermanenceText::ResetMark, 0}}},
        LayoutCase{"csv_coup_after_zahl", "Zahl;Coup;Farbe\n5;1;rot\nReset;1;\n10;2;schwarz\n", Layout::Table,
                   {{5, PermanenceText::ResetMark, 10}}},
        LayoutCase{"csv_simulator_rows_for_excel",
                   "\xEF\xBB\xBF" "coup;number;stake;win;net_staked;balance;next_bet\r\n"
                   "5;5;0;0;0;1000;1 2 3 4 5\r\n5;R;0;0;0;1000;\r\n6;7;0;0;0;1000;\r\n",
                   Layout::Table, {{5, PermanenceText::ResetMark, 7}}},
        LayoutCase{"csv_one_numeric_column_unnamed", "Zeit;Ergebnis\n20:01;14\n20:02;9\n", Layout::Table,
                   {{14, 9}}},
        LayoutCase{"json_numbers", " [1, 2,\n 36, 0] ", Layout::Json, {{1, 2, 36, 0}}},
        LayoutCase{"json_objects", R"([{"round":1,"number":17,"color":"black","extra":{"a":[1,2]}},{"Number":"0"}])",
                   Layout::Json, {{17, 0}}},
        LayoutCase{"blocks_with_headers",
                   "Spielbank Wiesbaden, Tisch 5, 19.04.2024\n1,2,3\n4\nSpielbank Wiesbaden, Tisch 6, 19.04.2024\n5 6\n",
                   Layout::Blocks, {{1, 2, 3, 4}, {5, 6}}},
        LayoutCase{"csv_header_with_figures_that_are_no_number", "Zahl;1-18;19-36\n5;x;\n20;;x\n", Layout::Table,
                   {{5, 20}}},
        LayoutCase{"a_date_alone_heads_a_block", "19.04.2024\n5\n17\n", Layout::Blocks, {{5, 17}}},
        LayoutCase{"words_of_the_chances_beside_the_numbers", "28 schwarz\n0 Grün\n17 schwarz ungerade manque\n5,rot\n",
                   Layout::Column, {{28, 0, 17, 5}}},
        LayoutCase{"utf16_with_crlf", Utf16Le, Layout::Lists, {{1, 36, 0}}},
        LayoutCase{"old_mac_line_ends", "1\r2\r\r3", Layout::Column, {{1, 2}, {3}}}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(PermanenceText, BlocksKeepCasinoTableAndDate)
{
    const PermanenceText::Result result = PermanenceText::read(
        "Spielbank Wiesbaden, Tisch 5, 19.04.2024\n1,2\nCasino Baden-Baden; Table 2; 2024-04-20\n3\n");
    // Has to hold before the sessions are indexed below.
    ASSERT_EQ(result.sessions.size(), 2U);
    EXPECT_EQ(result.sessions[0].casino, "Spielbank Wiesbaden");
    EXPECT_EQ(result.sessions[0].table, "Tisch 5");
    // Dates are kept as written: this one stays in the German form and the second in the ISO form,
    // with no conversion between them.
    EXPECT_EQ(result.sessions[0].date, "19.04.2024");
    EXPECT_EQ(result.sessions[0].line, 1U);
    EXPECT_EQ(result.sessions[1].casino, "Casino Baden-Baden");
    EXPECT_EQ(result.sessions[1].table, "Table 2");
    EXPECT_EQ(result.sessions[1].date, "2024-04-20");
    EXPECT_EQ(result.sessions[1].line, 3U);
}

// What a player copies from a casino's page, and what its sessions are
// called then.
struct CasinoPage {
    const char* name;
    std::string bytes;
    // Only these five fields are compared. The lineStarts of an expected session stay empty and
    // say nothing about the result.
    std::vector<PermanenceSession> sessions;  // numbers, casino, table, date and line of each
};

void PrintTo(const CasinoPage& c, std::ostream* out)
{
    *out << c.name;
}

// Builds an expected session; pass empty strings for a casino, table or date that the text does
// not give.
PermanenceSession session(std::vector<Number> numbers, std::string casino, std::string table, std::string date,
                          std::uint64_t line)
{
    PermanenceSession s;
    s.numbers = std::move(numbers);
    s.casino = std::move(casino);
    s.table = std::move(table);
    s.date = std::move(date);
    s.line = line;
    return s;
}

class CasinoPages : public testing::TestWithParam<CasinoPage> {};

TEST_P(CasinoPages, ReadWithCasinoTableAndDate)
{
    const CasinoPage& c = GetParam();
    Fed fed;
    const PermanenceText::Result result = readFeeding(c.bytes, fed);
    ASSERT_FALSE(result.failure) << "refused at line " << result.failure->line << ", column "
                                 << result.failure->column << ": " << result.failure->text;
    // Stops on a wrong number of sessions, since the loop indexes both lists by the same i.
    ASSERT_EQ(result.sessions.size(), c.sessions.size());
    for (std::size_t i = 0; i < c.sessions.size(); ++i) {
        const PermanenceSession& got = result.sessions[i];
        const PermanenceSession& want = c.sessions[i];
        EXPECT_EQ(got.numbers, want.numbers) << "session " << i;
        EXPECT_EQ(got.casino, want.casino) << "session " << i;
        EXPECT_EQ(got.table, want.table) << "session " << i;
        EXPECT_EQ(got.date, want.date) << "session " << i;
        EXPECT_EQ(got.line, want.line) << "session " << i;
    }
    // Headers, times and colours must not reach the feed: it gets just the numbers and reset marks
    // that end up in the sessions.
    expectFedInOrder(result, fed);
}

// Lets an expected row look like its text: 28, 0, R, 5.
constexpr Number R = PermanenceText::ResetMark;

INSTANTIATE_TEST_SUITE_P(
    PermanenceText, CasinoPages,
    testing::Values(
        CasinoPage{"table_under_a_block_header",
                   "Spielbank Wiesbaden, Tisch 5, 19.04.2024\n"
                   "Uhrzeit\tZahl\tFarbe\n"
                   "19:00\t28\tschwarz\n"
                   "19:01\t0\tgrün\n"
                   "19:03\t32\trot\n",
                   {session({28, 0, 32}, "Spielbank Wiesbaden", "Tisch 5", "19.04.2024", 1)}},
        // Two tables of one evening, as the page lists them, copied with
        // Windows line ends; the second with blank lines in it.
        CasinoPage{"two_tables_one_after_the_other",
                   "Spielbank Wiesbaden, Tisch 5, 19.04.2024\r\n"
                   "Uhrzeit\tZahl\tFarbe\r\n"
                   "19:00\t28\tschwarz\r\n"
                   "19:01\t7\trot\r\n"
                   "\r\n"
                   "Spielbank Wiesbaden, Tisch 6, 19.04.2024\r\n"
                   "Uhrzeit\tZahl\tFarbe\r\n"
                   "19:00\t11\tschwarz\r\n"
                   "\r\n"
                   "19:02\t36\trot\r\n",
                   {session({28, 7}, "Spielbank Wiesbaden", "Tisch 5", "19.04.2024", 1),
                    session({11, 36}, "Spielbank Wiesbaden", "Tisch 6", "19.04.2024", 6)}},
        CasinoPage{"numbers_and_colours_under_block_headers",
                   "Spielbank Wiesbaden, Tisch 5, 19.04.2024\n"
                   "28 schwarz\n"
                   "0 grün\n"
                   "R\n"
                   "5 rot\n"
                   "Spielbank Bad Homburg; Tisch 2; 2024-04-20\n"
                   "36 rot\n",
                   {session({28, 0, R, 5}, "Spielbank Wiesbaden", "Tisch 5", "19.04.2024", 1),
                    session({36}, "Spielbank Bad Homburg", "Tisch 2", "2024-04-20", 6)}},
        CasinoPage{"a_list_under_one_block_a_table_under_the_next",
                   "Spielbank Wiesbaden, Tisch 1, 18.04.2024\n"
                   "12, 35, 3\n"
                   "Spielbank Wiesbaden, Tisch 1, 19.04.2024\n"
                   "Uhrzeit;Zahl;Farbe\n"
                   "14:00;26;schwarz\n",
                   {session({12, 35, 3}, "Spielbank Wiesbaden", "Tisch 1", "18.04.2024", 1),
                    session({26}, "Spielbank Wiesbaden", "Tisch 1", "19.04.2024", 3)}},
        // A table with its date in a column: each session dated by its
        // first row, without the time beside it.
        CasinoPage{"csv_with_a_date_column",
                   "\xEF\xBB\xBF" "Datum;Uhrzeit;Zahl;Farbe\r\n"
                   "19.04.2024 19:00;19:00;28;schwarz\r\n"
                   "19.04.2024 19:01;19:01;5;rot\r\n"
                   "\r\n"
                   "20.04.2024;14:00;0;grün\r\n",
                   {session({28, 5}, "", "", "19.04.2024", 2), session({0}, "", "", "20.04.2024", 5)}},
        CasinoPage{"csv_dates_written_otherwise", "Date,Number\n,3\nFriday,4\n",
                   {session({3, 4}, "", "", "Friday", 2)}}),
    [](const testing::TestParamInfo<CasinoPage>& info) { return std::string(info.param.name); });

TEST(PermanenceText, LatinOneHeaderText)
{
    // "Grün" as an older Excel writes it in a German Windows.
    const PermanenceText::Result result = PermanenceText::read("Zahl;Farbe\n0;Gr\xFCn\n32;rot\n");
    // The single byte FC is not valid UTF-8, so the text has to be taken as Latin-1 for the colour
    // beside the 0 to read as Grün.
    ASSERT_FALSE(result.failure);
    EXPECT_EQ(sessionsOf(result), (std::vector<std::vector<Number>>{{0, 32}}));
    // The byte FC turns into the two bytes C3 BC, so the result is one byte longer than the input.
    EXPECT_EQ(TextDecoding::toUtf8("Gr\xFCn"), "Grün");
}

TEST(PermanenceText, LineStartsOfListsOnly)
{
    // Holds positions in numbers at which a further line begins; the first line, at 0, is not
    // listed. Here the numbers are 1, 2, 3, 4, 5, the second line begins at position 2 and the
    // third at 3.
    EXPECT_EQ(PermanenceText::read("1,2\n3\n4,5\n").sessions.at(0).lineStarts, (std::vector<std::size_t>{2, 3}));
    // One number a line is read as a Column, where each position would be a line start, and the
    // list stays empty.
    EXPECT_TRUE(PermanenceText::read("1\n2\n").sessions.at(0).lineStarts.empty());
    // A line of separators only holds no number, and begins nothing.
    EXPECT_EQ(PermanenceText::read("1,2\n,\n3,4\n;").sessions.at(0).lineStarts, (std::vector<std::size_t>{2}));
}

// A text that must be refused, and where. Line and column count from 1; both are 0, with an empty
// text, when the fault lies in the text as a whole, as with no numbers or only resets.
struct Refusal {
    const char* name;
    std::string bytes;
    Fault fault;
    std::uint64_t line;
    // Counts characters, not bytes: in "5;ä;schwarz" the colour stands at 5 although ä takes two
    // bytes. A tab counts as one.
    std::uint64_t column;
    // The refused entry as it is shown, so it can differ from the bytes: control characters appear
    // as hex and long entries are cut.
    std::string text;
};

void PrintTo(const Refusal& c, std::ostream* out)
{
    *out << c.name;
}

class Refusals : public testing::TestWithParam<Refusal> {};

TEST_P(Refusals, NameTheLineAndColumnAndReadNothing)
{
    const Refusal& c = GetParam();
    const PermanenceText::Result result = PermanenceText::read(c.bytes);
    // The comparisons below dereference the failure, so the test ends here if there is none.
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->fault, c.fault);
    EXPECT_EQ(result.failure->line, c.line);
    EXPECT_EQ(result.failure->column, c.column);
    EXPECT_EQ(result.failure->text, c.text);
    // A refusal leaves no partial reading: in "1,2\n3, 37\n" three good numbers come before the
    // 37, and still no session is returned.
    EXPECT_TRUE(result.sessions.empty());
}

// In "3, 37" the comma and the space are columns 2 and 3, so 37 stands at 4. A comma separates in
// a list, but between semicolons "3,5" is one decimal. "07" passes as a number, while "00" is
// refused at column 4. "Runde;Ergebnis" with 1;14 has two columns of numbers and no known name, so
// none is chosen. An unfinished "[1, 2" is refused at column 6, one past its end. The literal with
// \x01 is split because b is a hex digit and would join the escape. Fifty x are shown as forty and
// three dots.
INSTANTIATE_TEST_SUITE_P(
    PermanenceText, Refusals,
    testing::Values(
        Refusal{"past_36", "1,2\n3, 37\n", Fault::OutOfRange, 2, 4, "37"},
        Refusal{"negative", "5 -1", Fault::OutOfRange, 1, 3, "-1"},
        Refusal{"american_zero", "1\n00\n", Fault::AmericanZero, 2, 1, "00"},
        Refusal{"text_in_a_list", "1,2\nab,3\n", Fault::NotANumber, 2, 1, "ab"},
        Refusal{"decimal_in_a_list", "1 2.5", Fault::Decimal, 1, 3, "2.5"},
        Refusal{"decimal_in_a_table", "Zahl;Zeit\n3,5;20:01\n", Fault::Decimal, 2, 1, "3,5"},
        Refusal{"text_in_the_number_column", "Nr;Zahl\n1;7\n2;x\n", Fault::NotANumber, 3, 3, "x"},
        Refusal{"several_numeric_columns_unnamed", "Runde;Ergebnis\n1;14\n", Fault::NoNumberColumn, 1, 1,
                "Runde;Ergebnis"},
        Refusal{"colour_contradicts", "Zahl;Farbe\n5;rot\n5;schwarz\n", Fault::Contradiction, 3, 3, "schwarz"},
        Refusal{"zero_is_no_colour", "Number,Color\n0,red\n", Fault::Contradiction, 2, 3, "red"},
        Refusal{"parity_contradicts", "Zahl;Gerade/Ungerade\n4;ungerade\n", Fault::Contradiction, 2, 3, "ungerade"},
        Refusal{"umlauts_count_as_one_column", "Zahl;Größe;Farbe\n5;ä;schwarz\n", Fault::Contradiction, 2, 5,
                "schwarz"},
        // A list on one line is refused where its wrong entry stands, as
        // the same entries one a line.
        Refusal{"one_line_text", "1,2,x,4", Fault::NotANumber, 1, 5, "x"},
        Refusal{"one_line_negative", "1,-1,2", Fault::OutOfRange, 1, 3, "-1"},
        Refusal{"one_line_past_36", "1;2;40", Fault::OutOfRange, 1, 5, "40"},
        Refusal{"one_line_decimal", "3.5", Fault::Decimal, 1, 1, "3.5"},
        Refusal{"one_line_exponent", "1e2\n", Fault::NotANumber, 1, 1, "1e2"},
        Refusal{"one_line_american_zero", "07,00,36", Fault::AmericanZero, 1, 4, "00"},
        Refusal{"first_line_of_many", "5 8 x\n1 2\n", Fault::NotANumber, 1, 5, "x"},
        Refusal{"a_headless_table", "19:00\t28\tschwarz\n", Fault::NotANumber, 1, 1, "19:00"},
        Refusal{"a_word_that_contradicts", "Spielbank Wiesbaden, Tisch 5, 19.04.2024\n28 rot\n", Fault::Contradiction,
                2, 4, "rot"},
        Refusal{"a_word_after_a_reset", "5 R schwarz\n", Fault::NotANumber, 1, 5, "schwarz"},
        Refusal{"a_colour_that_contradicts_under_a_block",
                "Spielbank Wiesbaden, Tisch 5, 19.04.2024\nUhrzeit\tZahl\tFarbe\n19:00\t28\tschwarz\n"
                "19:01\t7\tschwarz\n",
                Fault::Contradiction, 4, 9, "schwarz"},
        Refusal{"a_wrong_row_under_a_block",
                "Spielbank Wiesbaden, Tisch 5, 19.04.2024\nUhrzeit\tZahl\tFarbe\n19:00\t28\tschwarz\n19:01\t00\t\n",
                Fault::AmericanZero, 4, 7, "00"},
        Refusal{"empty", " \n\n# nur ein Kommentar\n", Fault::Empty, 0, 0, ""},
        Refusal{"only_resets", "R\nReset, r\n\nR\n", Fault::OnlyResets, 0, 0, ""},
        Refusal{"only_resets_in_a_table", "coup;number\n1;R\n", Fault::OnlyResets, 0, 0, ""},
        Refusal{"json_not_an_array", "[1, 2", Fault::BadJson, 1, 6, ""},
        Refusal{"json_object_without_number", "[{\"n\":1}]", Fault::BadJson, 1, 8, "}"},
        Refusal{"json_past_36", "[1,\n 40]", Fault::OutOfRange, 2, 2, "40"},
        Refusal{"control_characters_shown_as_hex", std::string("1 a\x01" "b", 5), Fault::NotANumber, 1, 3,
                "a\\x01b"},
        Refusal{"long_token_shortened", "1 " + std::string(50, 'x'), Fault::NotANumber, 1, 3,
                std::string(40, 'x') + "..."}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST(PermanenceText, RefusesAFileLargerThanItsLimit)
{
    // One byte over the limit. So long a row of digits could not pass as a number either, so the
    // test compares the fault and not merely that there is one.
    const std::string huge(PermanenceText::MaxBytes + 1, '1');
    EXPECT_EQ(PermanenceText::read(huge).failure->fault, Fault::TooLarge);
}

TEST(PermanenceText, ReadsTheRealArchivesWhole)
{
    // The counts carry a U so that all three pairs have the same type, which the braced list needs
    // for its deduction.
    for (const auto& [file, count] : {std::pair{"wiesbaden_t1.txt", 187630U}, std::pair{"online_live_1.txt", 512U},
                                      std::pair{"online_casino_1.txt", 1461U}}) {
        // Binary mode hands over the line ends as they stand in the file, so the reader sees the
        // same bytes on every platform.
        std::ifstream in(std::string(TAVOLIX_PERMANENCE_DIR) + "/" + file, std::ios::binary);
        if (!in) {
            // Leaves the whole test at the first file that cannot be opened; the files after it
            // are not read.
            GTEST_SKIP() << "no real permanences beside the project";
        }
        std::stringstream bytes;
        bytes << in.rdbuf();
        // New for each file, since readFeeding appends and the number of pieces is judged by file.
        // A file whose count equals FeedPiece still has to come as one piece; with one number more
        // it has to come as several.
        Fed fed;
        const PermanenceText::Result result = readFeeding(bytes.str(), fed);
        ASSERT_FALSE(result.failure) << file;
        // The archives hold several numbers on a line and no header, so another layout here would
        // mean that their form was mistaken, even if the count agreed.
        EXPECT_EQ(result.layout, Layout::Lists) << file;
        EXPECT_EQ(result.numbers(), count) << file;
        expectFedInOrder(result, fed);
        // A long file in pieces, while it is read.
        EXPECT_EQ(fed.pieces > 1, count > PermanenceText::FeedPiece) << file << ": " << fed.pieces << " pieces";
    }
}

}  // namespace
