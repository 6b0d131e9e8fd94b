// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "EveningOffer.h"
#include "Table.h"
#include "TableNumberLock.h"
#include "journal/EveningRecorder.h"
#include "journal/SharedJournal.h"
#include "stats/EveningLimits.h"

namespace tavolix {

// The tables the program has open and the one journal they record into.
// Which evening goes to which table is decided here: the table numbers,
// the evenings a crash left (one question for all of them, each taken up
// at a table of its own), an evening continued from the list of the
// evenings, and the end of every evening. A window shows one Table and
// asks the player; it decides none of this.
//
// At program start: open() the first table, openJournal(), then
// unfinished() and, as the player answers, resume() or decline() them (or
// neither, when nobody answered).
class Tables {
public:
    // An evening a dead program left, as the player is asked about it.
    struct Unfinished {
        std::size_t coups = 0;
        std::int64_t balance = 0;  // EveningOffer::balance()
        int table = 1;             // the table it was played at
    };

    // An evening taken up at a table, to be shown there.
    struct TakenUp {
        Table* table = nullptr;
        Table::Resumed resumed;
    };

    // An evening continued from the list of the evenings.
    struct Continued {
        // The table it goes on at; null when it could not be continued
        // (`result` and `problem` say why), and then nothing changed.
        Table* table = nullptr;
        // A table opened for it, to be given a window.
        bool opened = false;
        EveningJournal::ContinueResult result = EveningJournal::ContinueResult::Failed;
        JournalFailure problem;
        Table::Resumed resumed;
    };

    // The journal in `folder` (DataDirectory::defaultFolder() for the
    // player's), opened once, by openJournal() or the first write.
    explicit Tables(std::filesystem::path folder);
    // The evenings of the tables still open end without asking, as at the
    // end of the program.
    ~Tables();
    Tables(const Tables&) = delete;
    Tables& operator=(const Tables&) = delete;

    // Opens the journal, once; later calls report nothing. A journal that
    // cannot be opened is reported by each table as it starts (its
    // recording fails), not here.
    EveningRecorder::Opening openJournal();
    // The open journal, for the list of the evenings; opened again when it
    // could not be opened before; null when it still cannot.
    EveningJournal* journal();
    // The folder of the journal.
    const std::filesystem::path& folder() const { return journal_->folder(); }
    // The check of the journal file that runs after its open, when the file
    // was not known undamaged (EveningJournal::checkReport()): `running`
    // while it runs, then the damage it found, once, for the window to tell
    // the player. The tables record on in the file as it is, so nothing the
    // player typed is lost; the next start sets it aside.
    EveningJournal::CheckReport journalCheck();
    // Starts that check (EveningJournal::startCheck()); once the window is
    // up, so that it does not hold up the start.
    void startJournalCheck();

    // A new table: number `wanted` when it is free, else the lowest free
    // number. A number is free when no table of this program has it and no
    // other program recording into the same journal folder plays at it
    // (TableNumberLock, held until the table closes); in a folder that
    // takes no lock file (read-only, or none at all) only this program's
    // tables count. `limits` are in force until the player changes them
    // or an evening taken up brings its own.
    Table& open(const EveningLimits& limits, int wanted = 0);
    // The table is gone (its window closed): its evening ends, unasked
    // unless the window's end() asked already.
    void close(Table& table);
    // Every open table, in the order they were opened.
    std::vector<Table*> tables() const;
    // Ends the evening of every open table without asking, as the end of
    // the desktop session does; the tables stay open.
    void endAll();

    // Every evening dead programs left that no running program holds,
    // oldest first, replayed, for one question about all of them; why none
    // could be read in `problem`.
    std::vector<EveningOffer> unfinished(JournalFailure* problem = nullptr);
    static Unfinished summary(const EveningOffer& offer);
    // "Ja": each evening goes on at a table of its own, numbered as the
    // evening was played while that number is free (else as open() numbers
    // it), the first of them at `first` (not yet started), the others at
    // tables opened for them. An evening another program
    // took up meanwhile is left out. The tables that took one up, in the
    // order offered.
    std::vector<TakenUp> resume(std::vector<EveningOffer> offers, Table& first);
    // "Nein": none of them is offered again.
    void decline(const std::vector<EveningOffer>& offers);

    // Plays on in an evening from the list: at `from` while it has no coup,
    // else at a new table.
    Continued continueEvening(std::int64_t evening, Table* from);

private:
    // Whether no open table has `number`.
    bool isFree(int number) const;
    // Whether `number` is free for a new table of this program; its lock
    // in `lock` when the folder takes locks. `locks` false: only this
    // program's tables count (set so when the folder takes no lock file).
    bool claim(int number, std::optional<TableNumberLock>& lock, bool& locks) const;
    // The lowest free number, `wanted` first; its lock in `lock`.
    int claimFree(int wanted, std::optional<TableNumberLock>& lock) const;

    std::shared_ptr<SharedJournal> journal_;
    bool journalOpened_ = false;
    // The number locks of the open tables (none for a table whose folder
    // took no lock), released after the tables are gone.
    std::map<const Table*, TableNumberLock> numbers_;
    std::vector<std::unique_ptr<Table>> tables_;
};

}  // namespace tavolix
