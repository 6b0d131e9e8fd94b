// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace tavolix {

// UTF-8, as the program holds its texts and paths, and UTF-16, as Windows'
// own calls take them.
class WideText {
public:
    static std::wstring fromUtf8(const std::string& text);
    static std::string toUtf8(const std::wstring& text);
};

}  // namespace tavolix
