// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace tavolix {

// A text as a JSON string: in quotes, with '"', '\' and the control
// characters escaped; UTF-8 passes as it is.
struct JsonString {
    static std::string quoted(std::string_view text);
};

}  // namespace tavolix
