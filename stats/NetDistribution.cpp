/*
 * Collects session results into running integer totals and a histogram keyed by value >> shift_.
 * Single results and whole other distributions enter the same fields, and both ways end by halving
 * the histogram's resolution until it fits Capacity. The mean, deviation and shares read only the
 * totals, so coarser buckets cost them nothing; percentiles alone walk the buckets.
 */
#include "NetDistribution.h"

#include <algorithm>
#include <cmath>

namespace tavolix {

void NetDistribution::add(Pieces net, bool ruined)
{
    min_ = count_ == 0 ? net : std::min(min_, net);
    max_ = count_ == 0 ? net : std::max(max_, net);
    ++count_;
    ahead_ += net > 0 ? 1 : 0;
    ruined_ += ruined ? 1 : 0;
    sum_ += net;
    sumOfSquares_ += static_cast<Int128>(net) * net;
    // The shift rounds towards minus infinity, so buckets stay equally wide across zero: with
    // shift_ 1, -1 and -2 share key -1, while 0 and 1 share key 0.
    ++buckets_[net >> shift_];
    while (buckets_.size() > Capacity) {
        widen();
    }
}

void NetDistribution::merge(const NetDistribution& other)
{
    if (other.count_ == 0) {
        return;
    }
    min_ = count_ == 0 ? other.min_ : std::min(min_, other.min_);
    max_ = count_ == 0 ? other.max_ : std::max(max_, other.max_);
    count_ += other.count_;
    ahead_ += other.ahead_;
    ruined_ += other.ruined_;
    sum_ += other.sum_;
    sumOfSquares_ += other.sumOfSquares_;
    // Buckets can be joined but not split, so this side must be at least as coarse before the
    // other's keys are shifted to match.
    while (shift_ < other.shift_) {
        widen();
    }
    const int coarser = shift_ - other.shift_;
    for (const auto& [key, n] : other.buckets_) {
        buckets_[key >> coarser] += n;
    }
    while (buckets_.size() > Capacity) {
        widen();
    }
}

void NetDistribution::widen()
{
    std::map<Pieces, std::uint64_t> wider;
    for (const auto& [key, n] : buckets_) {
        wider[key >> 1] += n;
    }
    buckets_.swap(wider);
    ++shift_;
}

double NetDistribution::mean() const
{
    return count_ == 0 ? 0.0 : static_cast<double>(static_cast<long double>(sum_) / count_);
}

double NetDistribution::stdev() const
{
    if (count_ < 2) {
        return 0.0;
    }
    // n * sum(x^2) - sum(x)^2, exact in 128 bits, over n (n - 1).
    const Int128 n = count_;
    // For the results 1 and 3 this is 2 * 10 - 4 * 4 = 4, and 4 / (2 * 1) gives a variance of 2.
    const Int128 spread = n * sumOfSquares_ - sum_ * sum_;
    const long double variance = static_cast<long double>(spread) / (static_cast<long double>(n) * (n - 1));
    return static_cast<double>(std::sqrt(std::max(variance, 0.0L)));
}

Pieces NetDistribution::percentile(double p) const
{
    if (count_ == 0) {
        return 0;
    }
    // The small subtraction stops rounding noise from lifting the rank: 7 % of 100 can compute as
    // slightly over 7, which ceil would make 8. The lower bound of 1 makes p = 0 give the smallest
    // bucket.
    const auto rank = std::max<std::uint64_t>(
        1, static_cast<std::uint64_t>(std::ceil(p / 100.0 * static_cast<double>(count_) - 1e-9)));
    std::uint64_t seen = 0;
    for (const auto& [key, n] : buckets_) {
        seen += n;
        if (seen >= rank) {
            if (shift_ == 0) {
                return key;
            }
            // With shift_ 2, key 3 covers 12 to 15 and yields 14. The clamp matters in the
            // outermost buckets, whose middle may lie beyond any result added.
            const Pieces middle = key * (Pieces{1} << shift_) + (Pieces{1} << (shift_ - 1));
            return std::clamp(middle, min_, max_);
        }
    }
    return max_;
}

double NetDistribution::shareAhead() const
{
    return count_ == 0 ? 0.0 : static_cast<double>(ahead_) / static_cast<double>(count_);
}

double NetDistribution::shareRuined() const
{
    return count_ == 0 ? 0.0 : static_cast<double>(ruined_) / static_cast<double>(count_);
}

}  // namespace tavolix
