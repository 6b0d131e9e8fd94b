// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "SimOptions.h"

namespace tavolix {

// tavolix-sim's options: read, checked each and together, and explained by
// --help.
class CommandLine {
public:
    // Fills `options` from the arguments. None when the program goes on with
    // them; otherwise the exit status, after the help, the version or a line
    // on standard error.
    static std::optional<int> parse(int argc, char** argv, SimOptions& options);

private:
    // The options given together that cannot work together, and the values
    // that need more than one option to check; as parse().
    static std::optional<int> check(SimOptions& options);
};

}  // namespace tavolix
