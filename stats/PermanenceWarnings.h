// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <vector>

#include "permanence/PermanenceText.h"

namespace tavolix {

// What a permanence that was read whole may still be wrong about, as
// scrapers and copied archives leave them: a stretch of numbers that
// repeats the stretch before it (two scraped pages that overlap), the same
// number on both sides of a line break markedly more often than 1/37, and a
// zero share or chi-square that a fair wheel gives in fewer than 1 in 1,000
// permanences. Each is a warning: the numbers are still read.
struct PermanenceWarning {
    enum class Kind { Overlap, LineBreakRepeats, ZeroShare, ChiSquare };
    Kind kind = Kind::Overlap;
    // Overlap: the session, where the repeated stretch begins again and how
    // long it is, both in numbers of the wheel (a reset counts for neither);
    // at 0, the stretch ends the session before.
    std::size_t session = 0;
    std::size_t position = 0;
    std::size_t length = 0;
    // LineBreakRepeats and ZeroShare: how often among how many.
    std::size_t count = 0;
    std::size_t of = 0;
    double expected = 0;
    double value = 0;  // ChiSquare
    double p = 1;      // on a fair wheel: at least as extreme
};

class PermanenceWarnings {
public:
    // A chance below this is worth a warning.
    static constexpr double Rare = 0.001;
    // Overlaps are stretches of at least MinOverlap numbers, repeated right
    // after themselves or at the start of the next session, up to MaxOverlap
    // long within a session (the length of a scraped page).
    static constexpr std::size_t MinOverlap = 8;
    static constexpr std::size_t MaxOverlap = 64;
    // At most this many overlaps are named.
    static constexpr std::size_t MaxOverlaps = 10;

    static std::vector<PermanenceWarning> of(const std::vector<PermanenceSession>& sessions);
};

}  // namespace tavolix
