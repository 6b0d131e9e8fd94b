// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "stats/EveningFigures.h"
#include "stats/EveningLimits.h"
#include "stats/SessionStatistics.h"

namespace tavolix {

// Why an evening (or a random session) of the simulator ended.
enum class EveningEnd {
    Loss,    // the loss limit (--stop-loss)
    Target,  // the win target (--target)
    Length,  // its N coups (--evening-length, --random)
    End,     // the data ran out
};

// How often evenings ended for each reason, and how many coups they played.
// Tallies of independent runs add up with merge().
class EveningTally {
public:
    static constexpr std::size_t Ends = 4;

    // The end for the limit an evening reached, or End when it reached none.
    static EveningEnd endFor(std::optional<LimitReason> reason);
    // The figures of a simulated evening (or session) that ended so, whose
    // statistics record the start balance plus the net result.
    static EveningFigures figuresOf(const SessionStatistics& evening, Pieces startBalance, EveningEnd end);
    // "loss", "target", "length" or "end".
    static const char* name(EveningEnd end);

    void add(const SessionStatistics& evening, EveningEnd end)
    {
        ++ended_[static_cast<std::size_t>(end)];
        coups_ += evening.coups();
    }
    void merge(const EveningTally& other);

    std::uint64_t evenings() const;
    std::uint64_t ended(EveningEnd end) const { return ended_[static_cast<std::size_t>(end)]; }
    // The share of evenings with this end; 0 without evenings.
    double share(EveningEnd end) const;
    // Coups played per evening on average; 0 without evenings.
    double meanCoups() const;

private:
    std::array<std::uint64_t, Ends> ended_{};
    std::uint64_t coups_ = 0;
};

}  // namespace tavolix
