// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "permanence/Number.h"

namespace tavolix {

// One action the player did at the table and the game accepted, as the
// journal keeps it: the game state is not stored, it comes back by playing
// the actions again through the engine.
struct JournalAction {
    enum class Kind : std::uint8_t { Number, Reset, StartBalance, Undo };

    Kind kind = Kind::Number;
    // Kind::Number: the number played. Only 0 to 36 are ever recorded; a
    // value read back from a damaged file may be anything.
    std::int64_t number = 0;
    // Kind::StartBalance: the accepted text, exactly as typed.
    std::string text;
    // When it was done: milliseconds since the Unix epoch.
    std::int64_t timeMs = 0;

    static std::int64_t nowMs()
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }
    static JournalAction numberPlayed(Number n, std::int64_t timeMs = nowMs())
    {
        return {Kind::Number, n, {}, timeMs};
    }
    static JournalAction reset(std::int64_t timeMs = nowMs()) { return {Kind::Reset, 0, {}, timeMs}; }
    static JournalAction startBalance(std::string_view text, std::int64_t timeMs = nowMs())
    {
        return {Kind::StartBalance, 0, std::string(text), timeMs};
    }
    static JournalAction undo(std::int64_t timeMs = nowMs()) { return {Kind::Undo, 0, {}, timeMs}; }

    // An action of the game: one of the kinds, a number only from 0 to 36.
    // Only these are recorded and played again.
    bool recordable() const
    {
        switch (kind) {
        case Kind::Number:
            return isWheelNumber(number);
        case Kind::Reset:
        case Kind::StartBalance:
        case Kind::Undo:
            return true;
        }
        return false;
    }

    bool operator==(const JournalAction&) const = default;
};

}  // namespace tavolix
