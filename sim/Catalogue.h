// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <span>
#include <string>

#include "Text.h"
#include "platform/MessageLanguage.h"

namespace tavolix {

// tavolix-sim's texts in English and in German, one table of both for the
// help (HelpTexts.cpp) and one for everything else (MessageTexts.cpp), and
// the language the program speaks: German where its user's is German
// (MessageLanguage), English otherwise. A text with printf conversions has
// the same ones, in the same order, in both languages. JSON is no text: its
// keys and values are the same in both.
class Catalogue {
public:
    using Language = MessageLanguage::Language;

    struct Entry {
        Text id;
        const char* english;
        const char* german;
    };

    // The language of every text from now on (English until it is chosen).
    static void use(Language language);
    static Language language();

    static const char* text(Text id);
    static const char* text(Text id, Language language);
    // The text as a printf format, filled in.
    static std::string format(Text id, ...);
    // format() written to `stream` through the terminal (Terminal::write);
    // false when the write failed.
    static bool print(std::FILE* stream, Text id, ...);

    // A decimal with `digits` places, with the language's separator:
    // "2.703" in English, "2,703" in German.
    static std::string decimal(double value, int digits);
    // What a system error (errno) means: the system's English text, or the
    // German one (SystemErrorText).
    static std::string systemError(int errorNumber);

    // Both tables, one after the other: every Text in its order.
    static std::span<const Entry> help();
    static std::span<const Entry> messages();
};

}  // namespace tavolix
