// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "LimitWatch.h"
#include "core/GameSession.h"
#include "journal/EveningJournal.h"
#include "journal/EveningRecorder.h"
#include "stats/EveningLimits.h"
#include "stats/EveningStatistics.h"

namespace tavolix {

// One table's evening: the game with its way back, its recording in the
// journal, the limits in force and which of them were reached, and the
// figures of the evening. Every action of the player goes through one call
// here, and each call answers with what the window must show or ask, as
// numbers and enums; the window turns them into texts. Several tables may be
// open at once, each with its own object.
//
// At program start: openJournal(), then findUnfinished() and, as the player
// answers, resume() or decline() (or neither, when nobody answered); then
// start() once the window is up. close() (through recorder()) at the end.
//
// Never throws for a disk that fails: recording stops and starts again as
// EveningRecorder says, and every call that writes reports such a change.
class Table {
public:
    using Change = EveningRecorder::Change;

    // A limit the last coup reached, for the question whether to stop.
    struct LimitQuestion {
        LimitReason limit = LimitReason::Loss;
        Pieces result = 0;      // the evening's result: pieces won less pieces staked
        std::size_t coups = 0;  // coups of the evening so far

        bool operator==(const LimitQuestion&) const = default;
    };

    // A number typed and confirmed.
    struct Entry {
        EntryResult result;                   // refused: result.error, and nothing changed
        std::optional<Change> change;         // to tell after the result is shown
        std::optional<LimitQuestion> limit;   // to ask after that
    };

    struct StartBalance {
        std::optional<std::string> error;  // the text was refused: nothing changed
        std::optional<Change> change;
    };

    struct Undo {
        bool undone = false;
        // What the entry field shows now: the number taken back, ready to be
        // typed over; nothing when the field stays as it is.
        std::optional<std::string> entryText;
        std::optional<Change> change;
    };

    // An evening that a dead program left, as the player is asked about it.
    struct Unfinished {
        std::size_t coups = 0;
        std::int64_t balance = 0;  // the balance as the panel showed it
    };

    struct Resumed {
        // False when another program took the evening up first: a new
        // evening begins here with start().
        bool resumed = false;
        // A limit stored with the evening was no value a player can set and
        // was left out.
        bool limitsDropped = false;
        // The entry field as the last action left it: emptied by a number,
        // holding the number an undo took back; nothing to leave it alone.
        std::optional<std::string> entryText;
        // The start-balance dialog's text: the last start balance accepted,
        // also when it was taken back.
        std::optional<std::string> startBalanceText;
    };

    // Records into the journal in `folder`; `limits` are in force until the
    // player changes them or an evening taken up brings its own.
    Table(std::filesystem::path folder, const EveningLimits& limits);

    // Opens the journal, once; later calls report nothing.
    EveningRecorder::Opening openJournal();
    // The evening a dead program left, replayed, for the question whether
    // to go on with it; why none could be read in `problem`.
    std::optional<Unfinished> findUnfinished(JournalFailure* problem = nullptr);
    // Goes on with the evening findUnfinished() offered.
    Resumed resume();
    // The player does not want it back: it is not offered again.
    void decline();
    // The start of the evening once the window is up, with the start
    // balance the start-balance dialog holds (the default when it is no
    // whole number). Does nothing after resume() or a first start().
    std::optional<Change> start(std::string_view startBalanceText);

    Entry enter(std::string_view text);
    std::optional<Change> reset();
    StartBalance setStartBalance(std::string_view text);
    Undo undo();
    // New limits for the rest of the evening: recorded, and what the coups
    // so far reached under them is not asked about.
    std::optional<Change> setLimits(const EveningLimits& limits);

    // The end of the evening goes through the recorder (close(), and what
    // waits when it fails).
    EveningRecorder& recorder() { return recorder_; }
    // The open journal for the list of the evenings, opened again when
    // recording failed; null when it cannot be opened.
    EveningJournal* journal();

    const GameSession& session() const { return session_; }
    const EveningLimits& limits() const { return watch_.limits(); }
    // The coup at which a limit was reached, as far as the coups that stand go.
    std::optional<std::size_t> limitReachedAt(LimitReason limit) const { return watch_.reachedAt(limit); }
    // The figures of the evening, up to date after every call.
    const EveningStatistics& statistics() const { return statistics_; }

private:
    // After every action: the figures and the limits follow the coups.
    std::optional<LimitReason> follow();

    GameSession session_;
    EveningRecorder recorder_;
    LimitWatch watch_;
    EveningStatistics statistics_;
    bool journalOpened_ = false;
    bool started_ = false;  // started or resumed

    // What findUnfinished() offered, until the player answers: the evening
    // and its replay up to the last action, with an undo as the last action
    // already done.
    struct Offer {
        UnfinishedEvening evening;
        GameSession session;
        std::optional<GameSession::Undone> undone;
    };
    std::optional<Offer> offer_;
};

}  // namespace tavolix
