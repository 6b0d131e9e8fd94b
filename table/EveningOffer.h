// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/GameSession.h"
#include "journal/EveningJournal.h"

namespace tavolix {

// An evening to be taken up at a table, replayed up to its last action: one
// a dead program left, or one the player continues from the list of the
// evenings. The player is asked about it by its table, coups and balance.
struct EveningOffer {
    UnfinishedEvening evening;
    GameSession session;
    // An undo as the last action is done here, not in the replay, so that
    // the number it took back is known for the entry field.
    std::optional<GameSession::Undone> undone;

    static EveningOffer replay(UnfinishedEvening evening);

    std::int64_t id() const { return evening.info.id; }
    int table() const { return evening.info.table; }
    std::size_t coups() const { return session.coups().size(); }
    // The evening's balance as the list of the evenings and tavolix-sim
    // --evenings give it: EveningFigures::finalBalance, which a start
    // balance set after the last coup moves too (the panel waits for the
    // next coup to show it).
    std::int64_t balance() const;
};

}  // namespace tavolix
