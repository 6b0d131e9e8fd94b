// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tavolix {

// tavolix-sim's exit status, as its help names it.
struct ExitStatus {
    static constexpr int Done = 0;
    static constexpr int OutputFailed = 1;
    static constexpr int BadInput = 2;
};

}  // namespace tavolix
