// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <string>

#include "stats/SpanFigures.h"

namespace tavolix {

// `tavolix-sim --figures`: the figures of the last numbers of an evening or
// a permanence (SpanFigures), each beside what a fair wheel gives, as text
// or as JSON for other programs.
class FiguresReport {
public:
    static std::string json(const SpanFigures& figures);
    static void printText(std::FILE* out, const SpanFigures& figures);
};

}  // namespace tavolix
