#pragma once

#include <cstdio>

#include "stats/SessionStatistics.h"

namespace tavolix {

// The short text summary of a run.
class Summary {
public:
    static void print(std::FILE* out, const SessionStatistics& s);
};

}  // namespace tavolix
