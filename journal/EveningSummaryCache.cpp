// SPDX-License-Identifier: GPL-3.0-or-later
#include "EveningSummaryCache.h"

#include <unordered_set>

#include "EveningJournal.h"

namespace tavolix {

// Keeps replayed figures by evening id, each with a stamp of the values they depend on; of()
// replays when the stamp differs, and has() makes the same comparison without replaying.
bool EveningSummaryCache::needsNextSeq(const EveningInfo& info)
{
    return !info.endedAtMs;
}

EveningSummaryCache::Stamp EveningSummaryCache::stampOf(const EveningInfo& info, std::int64_t nextSeq)
{
    // For an ended evening the seq is set to 0, so stamps match whatever value the caller passed.
    return {info.startedAtMs, info.endedAtMs,  info.continued,
            info.startBalance, info.limits, needsNextSeq(info) ? nextSeq : 0};
}

const EveningSummaryCache::Replayed& EveningSummaryCache::of(const EveningInfo& info, std::int64_t nextSeq,
                                                             const Replay& replay)
{
    const Stamp stamp = stampOf(info, nextSeq);
    const auto found = kept_.find(info.id);
    if (found != kept_.end() && found->second.stamp == stamp) {
        return found->second.replayed;
    }
    // Replayed before kept_ is touched: if the replay throws, no empty entry appears and an older
    // one stays. The returned reference holds until this entry is replaced or erased.
    Replayed replayed = replay(info);
    Kept& kept = kept_[info.id];
    kept = {stamp, std::move(replayed)};
    return kept.replayed;
}

bool EveningSummaryCache::has(const EveningInfo& info, std::int64_t nextSeq) const
{
    const auto found = kept_.find(info.id);
    return found != kept_.end() && found->second.stamp == stampOf(info, nextSeq);
}

void EveningSummaryCache::keepOnly(const std::vector<std::int64_t>& ids)
{
    const std::unordered_set<std::int64_t> wanted(ids.begin(), ids.end());
    std::erase_if(kept_, [&wanted](const auto& entry) { return !wanted.contains(entry.first); });
}

}  // namespace tavolix
