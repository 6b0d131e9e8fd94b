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
    // The balance as the panel showed it.
    std::int64_t balance() const { return session.game().bank().balanceDisplay(); }
};

}  // namespace tavolix
