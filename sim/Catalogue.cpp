// SPDX-License-Identifier: GPL-3.0-or-later
#include "Catalogue.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>

#include "journal/SystemErrorText.h"
#include "platform/Terminal.h"

namespace tavolix {

namespace {

// Read by each text lookup that names no language. A plain global without a lock, and a pointer
// text() has handed out stays in its old language. CommandLine::parse() copies texts into its
// options, so use() has to run before it.
Catalogue::Language chosen = Catalogue::Language::English;

std::string formatted(const char* format, std::va_list arguments)
{
    // The first vsnprintf only measures and uses up `arguments`; the second pass needs a list of
    // its own.
    std::va_list again;
    va_copy(again, arguments);
    const int size = std::vsnprintf(nullptr, 0, format, arguments);
    std::string text;
    if (size > 0) {
        // One char more for the terminating zero that vsnprintf writes, taken off again below. A
        // negative size, a format error, leaves the text empty.
        text.resize(static_cast<std::size_t>(size) + 1);
        std::vsnprintf(text.data(), text.size(), format, again);
        text.pop_back();
    }
    va_end(again);
    return text;
}

}  // namespace

void Catalogue::use(Language language)
{
    chosen = language;
}

Catalogue::Language Catalogue::language()
{
    return chosen;
}

const char* Catalogue::text(Text id, Language language)
{
    const auto index = static_cast<std::size_t>(id);
    const std::span<const Entry> helpTexts = help();
    // Text numbers run through the help table and on into the messages: with 40 help entries, id
    // 42 is messages()[2]. Both tables must therefore keep the order of Text.
    const Entry& entry = index < helpTexts.size() ? helpTexts[index] : messages()[index - helpTexts.size()];
    return language == Language::German ? entry.german : entry.english;
}

const char* Catalogue::text(Text id)
{
    return text(id, chosen);
}

std::string Catalogue::format(Text id, ...)
{
    std::va_list arguments;
    va_start(arguments, id);
    std::string text = formatted(Catalogue::text(id), arguments);
    va_end(arguments);
    return text;
}

bool Catalogue::print(std::FILE* stream, Text id, ...)
{
    std::va_list arguments;
    va_start(arguments, id);
    const std::string text = formatted(Catalogue::text(id), arguments);
    va_end(arguments);
    return Terminal::write(stream, text);
}

std::string Catalogue::decimal(double value, int digits)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    std::string out = text;
    if (chosen == Language::German) {
        std::replace(out.begin(), out.end(), '.', ',');
    }
    return out;
}

std::string Catalogue::systemError(int errorNumber)
{
    return chosen == Language::German ? SystemErrorText::german(errorNumber) : std::strerror(errorNumber);
}

}  // namespace tavolix
