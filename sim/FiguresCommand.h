// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

#include "SimOptions.h"
#include "permanence/Number.h"

namespace tavolix {

// `tavolix-sim --figures`: the figures of a permanence's or an evening's
// last numbers, each beside what a fair wheel gives (FiguresReport).
class FiguresCommand {
public:
    // Over the permanence files, read one after the other as one series.
    static int files(const SimOptions& options);
    // Prints the figures of `numbers` (oldest first) over the span of the
    // options, as text or JSON; the exit status.
    static int print(std::span<const Number> numbers, const SimOptions& options);
};

}  // namespace tavolix
