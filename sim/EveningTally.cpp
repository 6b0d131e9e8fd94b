// SPDX-License-Identifier: GPL-3.0-or-later
#include "EveningTally.h"

#include "stats/EveningAccount.h"

namespace tavolix {

// LimitReason::Coups leaves the switch and becomes Length, the end of an evening that played all
// its coups. No reason at all means that the data ran out.
EveningEnd EveningTally::endFor(std::optional<LimitReason> reason)
{
    if (!reason) {
        return EveningEnd::End;
    }
    switch (*reason) {
    case LimitReason::Loss:
        return EveningEnd::Loss;
    case LimitReason::Target:
        return EveningEnd::Target;
    case LimitReason::Coups:
        break;
    }
    return EveningEnd::Length;
}

EveningFigures EveningTally::figuresOf(const SessionStatistics& evening, Pieces startBalance, EveningEnd end)
{
    // A simulated evening ends at the coup that reaches its first limit;
    // the data running out is no limit.
    std::optional<LimitsReached::Reached> limit;
    if (end != EveningEnd::End) {
        // Indexed by the value of EveningEnd, so the order must be that of its first three
        // entries: Target has the value 1 and picks LimitReason::Target. End would be 3, past the
        // last entry, and is kept out by the condition above.
        constexpr LimitReason Reasons[] = {LimitReason::Loss, LimitReason::Target, LimitReason::Coups};
        limit = LimitsReached::Reached{Reasons[static_cast<std::size_t>(end)], evening.coups()};
    }
    return EveningAccount::figuresOf(evening, startBalance, limit);
}

// These words go into the ended_by column as they stand, so changing one changes the output that
// programs read.
const char* EveningTally::name(EveningEnd end)
{
    switch (end) {
    case EveningEnd::Loss:
        return "loss";
    case EveningEnd::Target:
        return "target";
    case EveningEnd::Length:
        return "length";
    case EveningEnd::End:
        break;
    }
    return "end";
}

// Plain sums, so the order in which runs are merged makes no difference. The means and shares are
// worked out from the sums on request and need no merging.
void EveningTally::merge(const EveningTally& other)
{
    for (std::size_t k = 0; k < Ends; ++k) {
        ended_[k] += other.ended_[k];
    }
    coups_ += other.coups_;
}

// No separate counter is kept: each add() raises exactly one entry of ended_, so their sum is the
// number of evenings.
std::uint64_t EveningTally::evenings() const
{
    std::uint64_t n = 0;
    for (const std::uint64_t count : ended_) {
        n += count;
    }
    return n;
}

// With 12 evenings, 3 of them ended by the loss limit, the share of Loss is 0.25. The check for
// none avoids dividing zero by zero.
double EveningTally::share(EveningEnd end) const
{
    const std::uint64_t n = evenings();
    return n == 0 ? 0.0 : static_cast<double>(ended(end)) / static_cast<double>(n);
}

double EveningTally::meanCoups() const
{
    const std::uint64_t n = evenings();
    return n == 0 ? 0.0 : static_cast<double>(coups_) / static_cast<double>(n);
}

}  // namespace tavolix
