// SPDX-License-Identifier: GPL-3.0-or-later
// Each refusal of a permanence file as the window says it, in German, with
// the file, the line and the column; and as the command line says it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "sim/PermanenceInput.h"

namespace tavolix {
namespace {

// Each refusal case feeds raw bytes to PermanenceText::read, which has to fail, and the failure is
// then worded twice by PermanenceInput and compared letter for letter. The file name is no part of
// the failure but is handed in with each wording, a Windows path for German and a bare name for
// English. The test at the end takes the accepting path instead: it reads a stream in reverse and
// checks the sessions, their line starts and the flat list of numbers.
struct Said {
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // and underscores.
    const char* name;
    // The whole content of the file; the lines and columns in the expected texts count from 1
    // within it.
    std::string bytes;
    std::string german;
    std::string english;
};

// GoogleTest finds this by argument type and prints a case by its name; otherwise a report could
// spill the bytes, which exceed 64 MiB in the "too_large" case.
void PrintTo(const Said& c, std::ostream* out) { *out << c.name; }

class RefusalTexts : public testing::TestWithParam<Said> {};

TEST_P(RefusalTexts, NameFileLineAndColumn)
{
    const Said& c = GetParam();
    const PermanenceText::Result result = PermanenceText::read(c.bytes);
    // Has to stop the test here, because the failure is dereferenced below.
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(PermanenceInput::german(*result.failure, "C:\\Spiele\\Jürgen.csv"), c.german);
    EXPECT_EQ(PermanenceInput::english(*result.failure, "day.csv"), c.english);
}

// Shared start of the German refusals that point at a place; the last three cases concern the file
// as a whole and spell out their sentence in full.
const std::string At = "Datei „C:\\Spiele\\Jürgen.csv“, ";

// A column is where the refused token starts: in "3, 37" the 37 starts at column 4, after the
// digit, the comma and the space. Where the text breaks off, it is the place just behind the end,
// so "[1, 2" with its five characters gives column 6. The two contradictions rest on the wheel's
// colours: 5 is red and 28 is black. "too_large" is one byte over the limit, the smallest size
// that is refused for it.
INSTANTIATE_TEST_SUITE_P(
    PermanenceInput, RefusalTexts,
    testing::Values(
        Said{"past_36", "1,2\n3, 37\n", At + "Zeile 2, Spalte 4: „37“ ist keine Roulettezahl (0–36).",
             "day.csv:2:4: '37' is not a roulette number (0-36)"},
        Said{"american_zero", "1\n00\n",
             At + "Zeile 2, Spalte 1: „00“ ist die Doppelzero des amerikanischen Roulettes. Tavolix spielt nur am Rad "
                  "mit einer Zero.",
             "day.csv:2:1: '00' is the double zero of an American wheel; only the single-zero wheel is supported"},
        Said{"text", "Nr;Zahl\n1;7\n2;x\n", At + "Zeile 3, Spalte 3: „x“ ist keine Roulettezahl (0–36).",
             "day.csv:3:3: 'x' is not a roulette number (0-36)"},
        Said{"decimal", "1 2.5", At + "Zeile 1, Spalte 3: „2.5“ ist eine Dezimalzahl, keine Roulettezahl (0–36).",
             "day.csv:1:3: '2.5' is a decimal, not a roulette number (0-36)"},
        Said{"no_number_column", "Runde;Ergebnis\n1;14\n",
             At + "Zeile 1, Spalte 1: Die Kopfzeile nennt keine Zahlenspalte („Zahl“, „Number“, „Winning Number“ oder "
                  "„Coup“), und mehrere Spalten enthalten Zahlen.",
             "day.csv:1:1: the header names no number column (Number, Winning Number, Zahl or Coup), and several "
             "columns hold numbers"},
        Said{"contradiction", "Zahl;Farbe\n5;schwarz\n",
             At + "Zeile 2, Spalte 3: „schwarz“ in der Spalte „Farbe“ passt nicht zur Zahl der Zeile.",
             "day.csv:2:3: 'schwarz' in column 'Farbe' contradicts the number of its row"},
        Said{"bad_json", "[1, 2",
             At + "Zeile 1, Spalte 6: Das ist weder eine JSON-Liste von Zahlen noch eine von Objekten mit dem Feld "
                  "„number“.",
             "day.csv:1:6: not a JSON array of numbers or of objects with a \"number\" field"},
        Said{"one_line_text", "1,2,x,4", At + "Zeile 1, Spalte 5: „x“ ist keine Roulettezahl (0–36).",
             "day.csv:1:5: 'x' is not a roulette number (0-36)"},
        Said{"one_line_american_zero", "07,00,36",
             At + "Zeile 1, Spalte 4: „00“ ist die Doppelzero des amerikanischen Roulettes. Tavolix spielt nur am Rad "
                  "mit einer Zero.",
             "day.csv:1:4: '00' is the double zero of an American wheel; only the single-zero wheel is supported"},
        Said{"word_beside_a_number", "28 rot\n", At + "Zeile 1, Spalte 4: „rot“ passt nicht zur Zahl davor.",
             "day.csv:1:4: 'rot' contradicts the number before it"},
        Said{"only_resets", "R\nR\n", "Die Datei „C:\\Spiele\\Jürgen.csv“ enthält keine Zahl, nur „Reset“.",
             "tavolix-sim: 'day.csv' holds no number, only resets"},
        Said{"empty", "# nur ein Kommentar\n", "Die Datei „C:\\Spiele\\Jürgen.csv“ enthält keine Roulettezahl.",
             "tavolix-sim: 'day.csv' holds no roulette number"},
        Said{"too_large", std::string(PermanenceText::MaxBytes + 1, '1'),
             "Die Datei „C:\\Spiele\\Jürgen.csv“ ist größer als 64 MiB und damit keine Permanenz.",
             "tavolix-sim: 'day.csv' is larger than 64 MiB, more than a permanence can be"}),
    [](const testing::TestParamInfo<Said>& info) { return std::string(info.param.name); });

TEST(PermanenceInput, TurnedRoundKeepsTheLinesOfTheFile)
{
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    // The blank line splits the numbers into two sessions, 1 to 9 and 10 to 11.
    std::fputs("1 2 3\n4 5\n6 7 8 9\n\n10 11\n", file);
    std::rewind(file);
    PermanenceInput input;
    // With true the last number of the file comes first, so both the order of the sessions and the
    // numbers within each are turned round.
    ASSERT_TRUE(input.read(file, true));
    std::fclose(file);
    // Stops the test before the sessions are indexed below.
    ASSERT_EQ(input.sessions.size(), 2U);
    EXPECT_EQ(input.sessions[0].numbers, (std::vector<Number>{11, 10}));
    EXPECT_EQ(input.sessions[1].numbers, (std::vector<Number>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
    // The lines 9 8 7 6 | 5 4 | 3 2 1, as the file has them.
    EXPECT_EQ(input.sessions[1].lineStarts, (std::vector<std::size_t>{0, 4, 6}));
    // The flat list joins the sessions in their turned order, with no reset mark between 10 and 9.
    EXPECT_EQ(input.numbers, (std::vector<Number>{11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
}

}  // namespace
}  // namespace tavolix
