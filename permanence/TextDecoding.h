// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace tavolix {

// The text of a file as the programs that write permanences leave it, made
// UTF-8 with "\n" line ends: UTF-8 with or without a byte-order mark, UTF-16
// (little or big end) with one, or, when the bytes are not UTF-8, Latin-1
// (Windows-1252 in practice: what an older Excel or Notepad writes in a
// German Windows). Line ends may be "\n", "\r\n" or "\r".
class TextDecoding {
public:
    static std::string toUtf8(std::string_view bytes);
    // The characters (code points) in the UTF-8 text, for the column of an
    // error.
    static std::size_t characters(std::string_view utf8);
};

}  // namespace tavolix
