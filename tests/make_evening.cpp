// SPDX-License-Identifier: GPL-3.0-or-later
// Records one evening in the journal of a folder, as the window would, for
// the simulator's tests, and prints its id; or prints an evening as the
// window exports it for the simulator.
//
// Usage: make_evening [--table N] FOLDER START_BALANCE STARTED_MS ENDED_MS|- ACTION...
//        make_evening --continue FOLDER ID AT_MS ENDED_MS|- ACTION...
//        make_evening --export FOLDER ID
//        make_evening --import FOLDER AT_MS CASINO TABLE DATE FILE NUMBER...
// ACTION: a number (0 to 36), R ("Reset"), U (undo), S=TEXT (a new start
// balance). The actions are one second apart from STARTED_MS (AT_MS, the
// time the evening is continued) on; "-" leaves the evening unfinished, as
// a program that died would. --table: the table it is played at (1).
// --import records the numbers (and R) as an imported evening with that
// casino, casino table, date and file name ("" for none), from 1000 pieces.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "journal/EveningJournal.h"
#include "journal/PermanenceExport.h"

namespace {

using namespace tavolix;

int exportEvening(const char* folder, std::int64_t id)
{
    EveningJournal::Opened opened = EveningJournal::open(folder, EveningJournal::Mode::ReadOnly);
    const std::optional<EveningInfo> info = opened.journal ? opened.journal->info(id) : std::nullopt;
    if (!info) {
        std::fprintf(stderr, "make_evening: no evening %lld %s\n", static_cast<long long>(id), opened.error.c_str());
        return 1;
    }
    std::fputs(PermanenceExport::text(*info, opened.journal->actions(id)).c_str(), stdout);
    return 0;
}

// Appends the actions `actions[0..count)` one second apart after `from`.
void append(EveningJournal& journal, std::int64_t id, std::int64_t from, char** actions, int count)
{
    for (int i = 0; i < count; ++i) {
        const std::string action = actions[i];
        const std::int64_t at = from + 1000LL * (i + 1);
        if (action == "R") {
            journal.append(id, JournalAction::reset(at));
        } else if (action == "U") {
            journal.append(id, JournalAction::undo(at));
        } else if (action.starts_with("S=")) {
            journal.append(id, JournalAction::startBalance(action.substr(2), at));
        } else {
            journal.append(id, JournalAction::numberPlayed(std::stoi(action), at));
        }
    }
}

int importEvening(char** argv, int count)
{
    ImportedEvening evening;
    evening.startBalance = 1000;
    evening.casino = argv[2];
    evening.casinoTable = argv[3];
    evening.playedOn = argv[4];
    evening.sourceFile = argv[5];
    const std::int64_t at = std::stoll(argv[1]);
    for (int i = 6; i < count; ++i) {
        const std::string number = argv[i];
        evening.actions.push_back(number == "R" ? JournalAction::reset(at)
                                                : JournalAction::numberPlayed(std::stoi(number), at));
    }
    EveningJournal::Opened opened = EveningJournal::open(argv[0]);
    if (!opened.journal) {
        std::fprintf(stderr, "make_evening: %s\n", opened.error.c_str());
        return 1;
    }
    const std::vector<ImportedEvening> evenings{evening};
    std::printf("%lld\n", static_cast<long long>(opened.journal->importEvenings(evenings, at).front()));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--export") {
        return exportEvening(argv[2], std::stoll(argv[3]));
    }
    if (argc >= 8 && std::string(argv[1]) == "--import") {
        try {
            return importEvening(argv + 2, argc - 2);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "make_evening: %s\n", e.what());
            return 1;
        }
    }
    const bool continuing = argc > 1 && std::string(argv[1]) == "--continue";
    int table = 1;
    if (argc > 2 && std::string(argv[1]) == "--table") {
        table = std::stoi(argv[2]);
        argv += 2;
        argc -= 2;
    } else if (continuing) {
        ++argv;
        --argc;
    }
    if (argc < 5) {
        std::fprintf(stderr, "usage: make_evening [--table N] FOLDER START_BALANCE STARTED_MS ENDED_MS|- ACTION...\n"
                             "       make_evening --continue FOLDER ID AT_MS ENDED_MS|- ACTION...\n");
        return 2;
    }
    try {
        EveningJournal::Opened opened = EveningJournal::open(argv[1]);
        if (!opened.journal) {
            std::fprintf(stderr, "make_evening: %s\n", opened.error.c_str());
            return 1;
        }
        EveningJournal& journal = *opened.journal;
        const std::int64_t startedAt = std::stoll(argv[3]);
        std::int64_t id = 0;
        if (continuing) {
            id = std::stoll(argv[2]);
            if (journal.continueEvening(id, startedAt).result != EveningJournal::ContinueResult::Continued) {
                std::fprintf(stderr, "make_evening: evening %lld cannot be continued\n", static_cast<long long>(id));
                return 1;
            }
        } else {
            id = journal.begin(std::stoi(argv[2]), {}, startedAt, table);
        }
        append(journal, id, startedAt, argv + 5, argc - 5);
        if (std::string(argv[4]) != "-") {
            journal.end(id, std::stoll(argv[4]));
        }
        std::printf("%lld\n", static_cast<long long>(id));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_evening: %s\n", e.what());
        return 1;
    }
    return 0;
}
