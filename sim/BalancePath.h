// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "permanence/Number.h"

namespace tavolix {

// An evening's balance after each coup, thinned for a chart in memory that
// does not grow with the evening. The coups go into buckets of 2^k coups
// (coup 0 is the start balance), each kept as its lowest and its highest
// balance at their coups, so no extreme is lost however long the evening;
// the buckets double in width whenever there would be more than MaxBuckets.
// The statistics window draws the balance line of the evening at the table
// the same way.
class BalancePath {
public:
    // As the statistics window: a chart is a few hundred pixels wide; more
    // points only cost the window time to draw them.
    static constexpr std::size_t MaxBuckets = 512;  // even: two buckets become one

    struct Point {
        std::uint64_t coup = 0;
        Pieces balance = 0;
        bool operator==(const Point&) const = default;
    };

    explicit BalancePath(Pieces startBalance);

    // The balance after the next coup.
    void add(Pieces balance);

    // Coups added.
    std::uint64_t coups() const { return count_ - 1; }
    Pieces last() const { return last_.balance; }
    // Coups per bucket.
    std::uint64_t bucketWidth() const { return width_; }

    // In the order of the coups: the start balance, the lowest and highest
    // balance of each bucket, and the balance after the last coup; at most
    // 2 * MaxBuckets + 2 points.
    std::vector<Point> points() const;

private:
    struct Bucket {
        Point low;
        Point high;
    };

    void halve();

    std::vector<Bucket> buckets_;
    std::uint64_t width_ = 1;
    std::uint64_t count_ = 0;  // balances added, the start balance included
    Point start_;
    Point last_;
};

}  // namespace tavolix
