// SPDX-License-Identifier: GPL-3.0-or-later
#include "ParseErrorText.h"

#include <CLI/CLI.hpp>

#include "Catalogue.h"

namespace tavolix {

namespace {

// The first word of `text` that starts with "-" (an option's name), without
// the punctuation after it; empty when there is none.
std::string firstOption(const std::string& text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find_first_of(" ,:", at);
        const std::string word = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // A lone "-" is no option name, and two separators in a row give an empty word; the length
        // test passes over both.
        if (word.size() > 1 && word.front() == '-') {
            return word;
        }
        if (end == std::string::npos) {
            break;
        }
        // May equal the size when the text ends in a separator; the loop condition then ends the
        // search.
        at = end + 1;
    }
    return {};
}

// The two names either side of `joint` ("--csv excludes --random").
bool split(const std::string& text, const char* joint, std::string& first, std::string& second)
{
    const std::size_t at = text.find(joint);
    if (at == std::string::npos) {
        return false;
    }
    first = text.substr(0, at);
    // In "--csv excludes --random" the joint, spaces included, starts at 5 and is 10 long, so the
    // second name starts at 15.
    second = text.substr(at + std::char_traits<char>::length(joint));
    return !first.empty() && !second.empty();
}

}  // namespace

// The class of the error picks the sentence, and the parser's English text supplies the names in
// it. A branch that does not find the wording it looks for returns nothing itself and falls
// through to the general sentence at the end.
std::string ParseErrorText::of(const CLI::ParseError& error)
{
    const std::string what = error.what();
    std::string first;
    std::string second;
    if (dynamic_cast<const CLI::ValidationError*>(&error) != nullptr) {
        return what;  // "--random: " and the check's own words, in the user's language already
    }
    if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
        // The refused arguments follow the first ": ", hence the two characters skipped below.
        if (const std::size_t colon = what.find(": "); colon != std::string::npos) {
            // Singular or plural is read off the parser's own wording.
            const bool several = what.find("arguments were") != std::string::npos;
            return Catalogue::format(several ? Text::UnexpectedArguments : Text::UnexpectedArgument,
                                     what.substr(colon + 2).c_str());
        }
    } else if (dynamic_cast<const CLI::ExcludesError*>(&error) != nullptr) {
        if (split(what, " excludes ", first, second)) {
            return Catalogue::format(Text::OptionsExclude, first.c_str(), second.c_str());
        }
    } else if (dynamic_cast<const CLI::RequiresError*>(&error) != nullptr) {
        if (split(what, " requires ", first, second)) {
            return Catalogue::format(Text::OptionNeeds, first.c_str(), second.c_str());
        }
    } else if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
        if (const std::string option = firstOption(what); !option.empty()) {
            // The same class covers too many values and too few; only "At Most" in the text tells
            // them apart.
            const bool twice = what.find("At Most") != std::string::npos;
            return Catalogue::format(twice ? Text::OptionGivenTwice : Text::OptionWantsValue, option.c_str());
        }
    } else if (dynamic_cast<const CLI::ConversionError*>(&error) != nullptr) {
        if (const std::string option = firstOption(what); !option.empty()) {
            return Catalogue::format(Text::OptionValueNotAllowed, option.c_str());
        }
    }
    return Catalogue::format(Text::OptionsInvalid, what.c_str());
}

}  // namespace tavolix
