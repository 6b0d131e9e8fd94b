// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MessageLanguage.h"

#include <optional>
#include <string_view>

namespace tavolix {

namespace {

using Language = MessageLanguage::Language;

// The language that an entry of LANGUAGE or a locale's name names, where
// there is a catalogue for it.
std::optional<Language> named(std::string_view name)
{
    if (name.starts_with("de")) {
        return Language::German;
    }
    if (name.starts_with("en")) {
        return Language::English;
    }
    return std::nullopt;
}

}  // namespace

MessageLanguage::Language MessageLanguage::fromEnvironment(const std::function<const char*(const char*)>& variable)
{
    // Treats an unset variable like an empty one. The views point at the text `variable` returned,
    // which must stay valid until this function ends.
    const auto value = [&variable](const char* name) -> std::string_view {
        const char* text = variable(name);
        return text == nullptr ? std::string_view() : std::string_view(text);
    };
    std::string_view locale;
    // The first value that is not empty wins even if it names neither language: LC_ALL=fr_FR hides
    // LANG=de_DE, and without LANGUAGE the result is English.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = value(name);
        if (!locale.empty()) {
            break;
        }
    }
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.")) {
        return Language::English;
    }
    std::string_view list = value("LANGUAGE");
    if (list.empty()) {
        return named(locale).value_or(Language::English);
    }
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        // With no colon left, substr takes the whole remainder. For "fr:de:en", "fr" names
        // nothing, the list becomes "de:en" and German is returned; empty entries are passed over
        // in the same way.
        const std::string_view entry = list.substr(0, colon);
        if (const std::optional<Language> language = named(entry)) {
            return *language;
        }
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    return Language::English;
}

}  // namespace tavolix
