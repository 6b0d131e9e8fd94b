#pragma once

#include <cstdint>
#include <map>

#include "permanence/Number.h"

namespace tavolix {

// Exact sums of squares of many amounts need more than 64 bits.
__extension__ typedef __int128 Int128;

// The distribution of the net results of many sessions, in memory that does
// not grow with their number: exact sums for the mean and the spread, and a
// histogram of at most Capacity buckets for the percentiles. The buckets are
// single values as long as there are no more than Capacity different ones;
// beyond that they widen to 2, 4, 8, ... values. The result depends only on
// the values added, not on their order or on how they were split up for
// merging.
class NetDistribution {
public:
    static constexpr std::size_t Capacity = 1 << 16;

    // One session's net result, and whether its balance fell below 0.
    void add(Pieces net, bool ruined);
    void merge(const NetDistribution& other);

    std::uint64_t count() const { return count_; }
    double mean() const;
    double stdev() const;  // sample standard deviation; 0 for fewer than two
    Pieces min() const { return min_; }
    Pieces max() const { return max_; }
    // Nearest-rank percentile (p from 0 to 100): the smallest value with at
    // least p % of the results at or below it. Exact while bucketWidth() is 1,
    // otherwise the middle of its bucket.
    Pieces percentile(double p) const;
    std::uint64_t bucketWidth() const { return std::uint64_t{1} << shift_; }
    double shareAhead() const;   // net above 0
    double shareRuined() const;  // balance below 0 at some coup

private:
    void widen();

    std::uint64_t count_ = 0;
    std::uint64_t ahead_ = 0;
    std::uint64_t ruined_ = 0;
    Int128 sum_ = 0;
    Int128 sumOfSquares_ = 0;
    Pieces min_ = 0;
    Pieces max_ = 0;
    int shift_ = 0;
    std::map<Pieces, std::uint64_t> buckets_;  // key: value >> shift_
};

}  // namespace tavolix
