// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "PermanenceText.h"

namespace tavolix {

// A permanence as JSON: an array of whole numbers, or an array of objects
// each with a "number" field (in any case; its other fields are passed
// over), a number or a string of digits.
class JsonNumbers {
public:
    // Into `session`, or why not.
    static std::optional<PermanenceFailure> read(std::string_view text, PermanenceSession& session);
};

}  // namespace tavolix
