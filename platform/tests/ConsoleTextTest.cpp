// SPDX-License-Identifier: GPL-3.0-or-later
// What a command-line program reads of its user and writes: the language it
// speaks, and text written to a file rather than a console.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "platform/MessageLanguage.h"
#include "platform/Terminal.h"

using namespace tavolix;

namespace {

using Language = MessageLanguage::Language;

Language chosen(const std::map<std::string, std::string>& environment)
{
    return MessageLanguage::fromEnvironment([&environment](const char* name) -> const char* {
        const auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    });
}

}  // namespace

TEST(MessageLanguageTest, ChoosesAsGettextDoes)
{
    const struct {
        std::map<std::string, std::string> environment;
        Language language;
    } cases[] = {
        {{}, Language::English},
        {{{"LANG", "de_DE.UTF-8"}}, Language::German},
        {{{"LANG", "de_AT"}}, Language::German},
        {{{"LANG", "de"}}, Language::German},
        {{{"LANG", "en_US.UTF-8"}}, Language::English},
        {{{"LANG", "fr_FR.UTF-8"}}, Language::English},
        {{{"LANG", "C"}}, Language::English},
        {{{"LANG", "POSIX"}}, Language::English},
        {{{"LANG", ""}}, Language::English},
        // The first of LC_ALL, LC_MESSAGES and LANG that is set decides.
        {{{"LC_ALL", "de_DE.UTF-8"}, {"LANG", "en_GB.UTF-8"}}, Language::German},
        {{{"LC_ALL", "C"}, {"LANG", "de_DE.UTF-8"}}, Language::English},
        {{{"LC_ALL", "C.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, Language::English},
        {{{"LC_MESSAGES", "de_CH.UTF-8"}, {"LANG", "en_US.UTF-8"}}, Language::German},
        {{{"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, Language::English},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "de_DE.UTF-8"}}, Language::German},
        // LANGUAGE comes first, but only where the locale is not "C".
        {{{"LANGUAGE", "de"}, {"LANG", "en_US.UTF-8"}}, Language::German},
        {{{"LANGUAGE", "en"}, {"LANG", "de_DE.UTF-8"}}, Language::English},
        {{{"LANGUAGE", "de_DE:en"}, {"LC_ALL", "C"}}, Language::English},
        {{{"LANGUAGE", "de"}}, Language::English},
        {{{"LANGUAGE", "fr:de:en"}, {"LANG", "en_US.UTF-8"}}, Language::German},
        {{{"LANGUAGE", "fr:en_GB:de"}, {"LANG", "de_DE.UTF-8"}}, Language::English},
        // A list that names no catalogue leaves the untranslated English,
        // as gettext does, and an empty one is as none.
        {{{"LANGUAGE", "fr:it"}, {"LANG", "de_DE.UTF-8"}}, Language::English},
        {{{"LANGUAGE", ""}, {"LANG", "de_DE.UTF-8"}}, Language::German},
        {{{"LANGUAGE", "::de"}, {"LANG", "en_US.UTF-8"}}, Language::German},
    };
    for (const auto& c : cases) {
        std::string said;
        for (const auto& [name, value] : c.environment) {
            said += name + "=" + value + " ";
        }
        EXPECT_EQ(chosen(c.environment), c.language) << said;
    }
}

// A file gets the bytes as they are, whatever the system.
TEST(TerminalTest, AFileGetsUtf8)
{
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(Terminal::write(file, "J\xc3\xbcrgen "));
    EXPECT_TRUE(Terminal::print(file, "%s: %d\n", "M\xc3\xbcller", 7));
    std::rewind(file);
    char text[64] = {};
    const std::size_t size = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    EXPECT_EQ(std::string(text, size), "J\xc3\xbcrgen M\xc3\xbcller: 7\n");
}
