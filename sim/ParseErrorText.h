// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace CLI {
class ParseError;
}

namespace tavolix {

// Why the command-line parser refused the options, in the user's language
// (Catalogue): the parser's own texts are English, so each kind of refusal
// is said anew with the options it names. One the parser gives no such
// words for is said in a general sentence, with the parser's text.
class ParseErrorText {
public:
    static std::string of(const CLI::ParseError& error);
};

}  // namespace tavolix
