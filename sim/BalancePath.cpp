// SPDX-License-Identifier: GPL-3.0-or-later
#include "BalancePath.h"

namespace tavolix {

BalancePath::BalancePath(Pieces startBalance)
{
    buckets_.reserve(MaxBuckets + 1);
    add(startBalance);
    start_ = last_;
}

void BalancePath::add(Pieces balance)
{
    const Point point{count_++, balance};
    last_ = point;
    if (point.coup / width_ == buckets_.size()) {
        buckets_.push_back(Bucket{point, point});
        if (buckets_.size() > MaxBuckets) {
            halve();
        }
        return;
    }
    // Ties keep the earlier coup, as a fresh pass over all balances would.
    Bucket& bucket = buckets_.back();
    if (balance < bucket.low.balance) {
        bucket.low = point;
    }
    if (balance > bucket.high.balance) {
        bucket.high = point;
    }
}

void BalancePath::halve()
{
    // Buckets 2i and 2i + 1 become bucket i of twice the width: exactly the
    // buckets that width would have given from the start.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < buckets_.size(); i += 2) {
        Bucket merged = buckets_[i];
        if (i + 1 < buckets_.size()) {
            const Bucket& right = buckets_[i + 1];
            if (right.low.balance < merged.low.balance) {
                merged.low = right.low;
            }
            if (right.high.balance > merged.high.balance) {
                merged.high = right.high;
            }
        }
        buckets_[kept++] = merged;
    }
    buckets_.resize(kept);
    width_ *= 2;
}

std::vector<BalancePath::Point> BalancePath::points() const
{
    std::vector<Point> points;
    points.reserve(2 * buckets_.size() + 2);
    const auto add = [&points](const Point& point) {
        if (points.empty() || points.back().coup < point.coup) {
            points.push_back(point);
        }
    };
    add(start_);
    for (const Bucket& bucket : buckets_) {
        const bool lowFirst = bucket.low.coup <= bucket.high.coup;
        add(lowFirst ? bucket.low : bucket.high);
        add(lowFirst ? bucket.high : bucket.low);
    }
    add(last_);
    return points;
}

}  // namespace tavolix
