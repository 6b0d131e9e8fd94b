// SPDX-License-Identifier: GPL-3.0-or-later
#include "EveningSummaryCache.h"

#include <unordered_set>

#include "EveningJournal.h"

namespace tavolix {

// Hands out an evening's figures from memory while its stamp still matches, and works them out
// again when it does not. On a mismatch of() plays a running evening with playOn if that is given,
// and otherwise takes the figures from replay. Either way the result is stored under the new
// stamp, which later calls of of() and has() compare against.
bool EveningSummaryCache::needsNextSeq(const EveningInfo& info)
{
    return !info.endedAtMs;
}

// An ended evening's seq is set to 0, so whatever the caller passes compares equal.
EveningSummaryCache::Stamp EveningSummaryCache::stampOf(const EveningInfo& info, std::int64_t nextSeq)
{
    return {info.startedAtMs, info.endedAtMs,  info.continued,
            info.startBalance, info.limits, needsNextSeq(info) ? nextSeq : 0};
}

const EveningSummaryCache::Replayed& EveningSummaryCache::of(const EveningInfo& info, std::int64_t nextSeq,
                                                             const Replay& replay, const PlayOn& playOn)
{
    const Stamp stamp = stampOf(info, nextSeq);
    const auto found = kept_.find(info.id);
    if (found != kept_.end() && found->second.stamp == stamp) {
        return found->second.replayed;
    }
    if (playOn && needsNextSeq(info)) {
        std::unique_ptr<PlayedEvening> played;
        std::int64_t fromSeq = 0;
        if (found != kept_.end() && found->second.played) {
            // Only actions came since: the same evening, with a later next seq.
            Stamp before = found->second.stamp;
            before.nextSeq = stamp.nextSeq;
            // Kept at next seq 40 and now at 42, with all else equal, only seqs 40 and 41 are
            // played. A seq that went backwards fails the test and the evening starts afresh.
            if (before == stamp && found->second.stamp.nextSeq <= stamp.nextSeq) {
                played = std::move(found->second.played);
                fromSeq = found->second.stamp.nextSeq;
            }
        }
        if (!played) {
            played = std::make_unique<PlayedEvening>(info.startBalance, info.limits);
        }
        // Kept only once played through: a reading that fails plays it
        // from the start next time.
        if (found != kept_.end()) {
            kept_.erase(found);
        }
        playOn(info, fromSeq, *played);
        Kept& kept = kept_[info.id];
        // Braced values are evaluated left to right, so the figures are read before played is
        // moved from.
        kept = {stamp, {played->figures(), played->skipped()}, std::move(played)};
        return kept.replayed;
    }
    // Run before kept_ is touched, so a replay that throws leaves the entry as it was.
    Replayed replayed = replay(info);
    Kept& kept = kept_[info.id];
    kept = {stamp, std::move(replayed), nullptr};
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
