// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "PlayedEvening.h"
#include "stats/EveningFigures.h"
#include "stats/EveningLimits.h"

namespace tavolix {

struct EveningInfo;

// The figures of each evening as its last replay gave them, so that the
// list of the evenings replays only those that changed since: with years of
// evenings, replaying all of them on every reload held up the window for
// minutes.
//
// An evening's figures follow from its actions, its start balance and its
// limits. Actions are only ever appended (an undo is an action too), so
// the next seq tells whether any came; limits change only while it runs;
// continuing it counts up `continued` and clears its end. An evening is
// replayed again when any of these, or its start or end, differs from what
// was kept: an ended evening then never again, a running one after each
// action. An ended evening takes no action without being continued first,
// so its next seq is not needed (needsNextSeq()): looking it up for every
// evening of years would cost more than the rest of the list.
//
// A running evening is kept played (PlayedEvening) when of() is given a way
// to play on: the actions recorded since the last reading are played on it,
// so that following it after each action costs the same at any length.
//
// Kept rather than read on another thread: the journal is one SQLite
// connection on the window's thread, a second one would be a second user
// of the file, and after the first reading there is next to nothing left
// to move away.
class EveningSummaryCache {
public:
    struct Replayed {
        EveningFigures figures;
        std::size_t skippedActions = 0;
    };
    using Replay = std::function<Replayed(const EveningInfo&)>;
    // Plays the actions of a running evening from seq `fromSeq` on, in
    // order, on `played`.
    using PlayOn = std::function<void(const EveningInfo&, std::int64_t fromSeq, PlayedEvening& played)>;

    // Whether of() needs the next seq of this evening; when not, any value
    // will do.
    static bool needsNextSeq(const EveningInfo& info);
    // The figures of `info`, which has `nextSeq` as its next seq: those
    // kept, or `replay`'s, kept from now on. With `playOn`, a running
    // evening is played with it instead: on the evening kept played when
    // only actions came since, from its first action otherwise.
    const Replayed& of(const EveningInfo& info, std::int64_t nextSeq, const Replay& replay,
                       const PlayOn& playOn = {});
    // Whether of() would give `info`'s figures without a replay.
    bool has(const EveningInfo& info, std::int64_t nextSeq) const;
    // Drops every evening but these (the others were deleted).
    void keepOnly(const std::vector<std::int64_t>& ids);
    // Drops one evening.
    void forget(std::int64_t id) { kept_.erase(id); }

private:
    struct Stamp {
        std::int64_t startedAtMs = 0;
        std::optional<std::int64_t> endedAtMs;
        std::int32_t continued = 0;
        std::int32_t startBalance = 0;
        EveningLimits limits;
        std::int64_t nextSeq = 0;

        bool operator==(const Stamp&) const = default;
    };
    struct Kept {
        Stamp stamp;
        Replayed replayed;
        std::unique_ptr<PlayedEvening> played;  // a running evening's, for playing on
    };
    static Stamp stampOf(const EveningInfo& info, std::int64_t nextSeq);

    std::unordered_map<std::int64_t, Kept> kept_;
};

}  // namespace tavolix
