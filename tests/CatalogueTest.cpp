// SPDX-License-Identifier: GPL-3.0-or-later
// tavolix-sim's catalogue: every text in both languages, with the same
// printf conversions in each, so that a German run fills in what an English
// one does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/Catalogue.h"

using namespace tavolix;

namespace {

// The conversions of a printf format, "%%" left out: "%-19s", "%+lld".
std::vector<std::string> conversions(const std::string& format)
{
    std::vector<std::string> found;
    for (std::size_t at = format.find('%'); at != std::string::npos; at = format.find('%', at)) {
        // The letters searched for end a conversion, so flags, width, precision and length
        // modifiers are passed over: in "%6lld" the search runs past "6ll" to the "d".
        const std::size_t end = format.find_first_of("diouxXeEfFgGaAcspn%", at + 1);
        // A "%" that nothing closes is kept with the rest of the text, so a broken format in one
        // language still shows up as a difference.
        if (end == std::string::npos) {
            found.push_back(format.substr(at));
            break;
        }
        // "%%" is the one case where the closing "%" directly follows the opening one; it takes no
        // argument and is not collected.
        if (format[end] != '%' || end != at + 1) {
            found.push_back(format.substr(at, end - at + 1));
        }
        // Going on behind the closing character keeps the second "%" of "%%" from opening a
        // conversion of its own.
        at = end + 1;
    }
    return found;
}

}  // namespace

TEST(Catalogue, HasEveryTextInBothLanguagesWithTheSameConversions)
{
    // Help texts come first and messages after them, because the loop expects the index in this
    // joined list to equal the numeric value of the entry's id.
    std::vector<Catalogue::Entry> all(Catalogue::help().begin(), Catalogue::help().end());
    all.insert(all.end(), Catalogue::messages().begin(), Catalogue::messages().end());
    ASSERT_EQ(Catalogue::help().size(), static_cast<std::size_t>(Text::HelpEnd));
    ASSERT_EQ(all.size(), static_cast<std::size_t>(Text::Count));
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Catalogue::Entry& entry = all[i];
        ASSERT_EQ(static_cast<std::size_t>(entry.id), i) << "out of order: " << entry.english;
        // These two must stop the test: building a std::string from a null pointer below would be
        // undefined.
        ASSERT_NE(entry.english, nullptr);
        ASSERT_NE(entry.german, nullptr);
        EXPECT_NE(std::string(entry.english), "") << i;
        EXPECT_NE(std::string(entry.german), "") << entry.english;
        // The order counts too, since printf takes its arguments by position.
        EXPECT_EQ(conversions(entry.english), conversions(entry.german)) << entry.english << " | " << entry.german;
        EXPECT_STREQ(Catalogue::text(entry.id, Catalogue::Language::German), entry.german);
        EXPECT_STREQ(Catalogue::text(entry.id, Catalogue::Language::English), entry.english);
    }
    EXPECT_EQ(conversions("%6lld  %5d %% %-19s%+.1f"), (std::vector<std::string>{"%6lld", "%5d", "%-19s", "%+.1f"}));
}

TEST(Catalogue, SpeaksTheChosenLanguage)
{
    // The calls below name no language, so the one set here decides their wording; English is set
    // again before the test ends.
    Catalogue::use(Catalogue::Language::German);
    EXPECT_EQ(Catalogue::format(Text::NoSuchEvening, "12", "/home/jürgen/evenings.sqlite3"),
              "tavolix-sim: kein Abend 12 in „/home/jürgen/evenings.sqlite3“\n");
    EXPECT_EQ(Catalogue::decimal(2.7027, 3), "2,703");
    EXPECT_EQ(Catalogue::systemError(ENOSPC), "Auf dem Datenträger ist kein Platz mehr");
    Catalogue::use(Catalogue::Language::English);
    EXPECT_EQ(Catalogue::format(Text::NoSuchEvening, "12", "/home/j/evenings.sqlite3"),
              "tavolix-sim: no evening 12 in '/home/j/evenings.sqlite3'\n");
    EXPECT_EQ(Catalogue::decimal(2.7027, 3), "2.703");
}
