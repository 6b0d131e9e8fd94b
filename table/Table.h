// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "EveningOffer.h"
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
// open at once, each with its own object, all of them owned by the
// program's Tables, which also decides which evening goes to which table.
//
// A new evening: start() once the window is up. Or, instead, resume() an
// evening a dead program left, or continueEvening() one from the list of
// the evenings. end() or endUnasked() at the end.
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

    // An evening continued from the list of the evenings.
    struct Continued {
        // Continued, or why not: Open when a running program (this one
        // included) has it; Failed when the journal could not be read or
        // written (`problem` of continueEvening() says why) or this table
        // has coups already.
        EveningJournal::ContinueResult result = EveningJournal::ContinueResult::Failed;
        Resumed resumed;
    };

    // Records into the program's journal as table `number` (from 1);
    // `limits` are in force until the player changes them or an evening
    // taken up brings its own.
    Table(std::shared_ptr<SharedJournal> journal, const EveningLimits& limits, int number = 1);
    // A table that is a program of its own, with its own journal in `folder`.
    Table(std::filesystem::path folder, const EveningLimits& limits, int number = 1);

    int number() const { return number_; }
    // Before the evening starts: the table the window shows it at now.
    void setNumber(int number) { number_ = number; }

    // Goes on with `offer` here, instead of start(); opens the journal
    // first. The evening is recorded at this table's number from now on.
    // When another program played on in it after it was offered, it goes
    // on as the journal holds it now, replayed again. Not resumed when
    // another program holds it or this table has started already.
    Resumed resume(EveningOffer offer);
    // Plays on in an ended or unfinished evening from the list of the
    // evenings, as it stood at its end, recorded as running again at this
    // table's number. Only a
    // table without a coup can take it: its own evening gives way, ended
    // normally, and removed from the journal when it holds no action at all.
    // Nothing changes here when the evening cannot be continued.
    Continued continueEvening(std::int64_t evening, JournalFailure* problem = nullptr);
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

    // Writes what waits and ends the evening normally. True once nothing
    // can be lost by leaving the table: the evening ended, or it could not
    // be ended with nothing waiting in memory (it then stays unfinished with
    // everything it played, and is offered at the next start). False while
    // actions wait that the journal refuses: recorder() says how many and
    // why, for the player to choose.
    bool end();
    // The end when nobody can be asked (the program is ended from outside,
    // the window is gone): end(), and when actions still wait, the whole
    // evening is kept as a permanence file in the data folder, which the
    // next start names (on standard error too; the actions themselves when
    // not even that file can be written).
    void endUnasked();

    // The recording: what waits, why it fails, the evening so far as a
    // permanence file.
    EveningRecorder& recorder() { return *recorder_; }

    const GameSession& session() const { return session_; }
    const EveningLimits& limits() const { return watch_.limits(); }
    // The coup at which a limit was reached, as far as the coups that stand go.
    std::optional<std::size_t> limitReachedAt(LimitReason limit) const { return watch_.reachedAt(limit); }
    // The figures of the evening, up to date after every call.
    const EveningStatistics& statistics() const { return statistics_; }

private:
    // After every action: the figures and the limits follow the coups.
    std::optional<LimitReason> follow();
    // Shows `offer` here: its session, figures and limits; recording goes
    // on in it through the recorder, which has taken it up.
    Resumed takeUp(EveningOffer offer);
    // Ends `recorder`'s evening without asking (endUnasked()).
    static void endUnasked(EveningRecorder& recorder);

    int number_ = 1;
    GameSession session_;
    // A pointer, so that an evening continued here can be taken up by a
    // recorder of its own before this table's evening gives way.
    std::unique_ptr<EveningRecorder> recorder_;
    LimitWatch watch_;
    EveningStatistics statistics_;
    bool started_ = false;  // started or resumed
};

}  // namespace tavolix
