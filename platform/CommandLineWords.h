// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavolix {

// A Windows command line cut into its arguments as the C library of a
// console program cuts it (and CommandLineToArgvW), with what that cutting
// loses: whether an argument holds a "*" or "?" outside quotes, which such
// a program expands to the matching files ("day*.txt"), while a quoted one
// stays as typed. Written for Windows, where the program receives one line
// rather than its words; plain text, so it is tested everywhere.
class CommandLineWords {
public:
    struct Word {
        std::string text;
        bool wildcard = false;  // a "*" or "?" outside quotes

        bool operator==(const Word&) const = default;
    };

    // The program's name first (never a wildcard), as Windows cuts it:
    // quoted, or up to the first blank. Then the arguments: separated by
    // blanks and tabs; quotes group and are dropped; 2n backslashes before
    // a quote give n, 2n+1 give n and a quote; other backslashes stay; two
    // quotes inside quotes give one.
    static std::vector<Word> split(std::string_view line);
};

}  // namespace tavolix
