// SPDX-License-Identifier: GPL-3.0-or-later
#include "JournalCommand.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "CsvWriter.h"
#include "EveningList.h"
#include "EveningRun.h"
#include "FiguresCommand.h"
#include "ExitStatus.h"
#include "ReportOutput.h"
#include "RowsTarget.h"
#include "journal/DataDirectory.h"
#include "journal/EveningJournal.h"
#include "journal/EveningReplay.h"
#include "platform/Utf8Path.h"

namespace tavolix {

namespace {

// The journal of --data-dir or of the player, for reading only. Null after
// a line on standard error.
std::unique_ptr<EveningJournal> openJournal(const SimOptions& options)
{
    const std::filesystem::path folder = options.dataDir ? Utf8Path::toPath(*options.dataDir)
                                                         : DataDirectory::defaultFolder();
    if (folder.empty()) {
        std::fprintf(stderr, options.dataDir ? "tavolix-sim: --data-dir: the folder is empty\n"
                                             : "tavolix-sim: no data folder: neither XDG_DATA_HOME nor HOME is set "
                                               "(see --data-dir)\n");
        return nullptr;
    }
    EveningJournal::Opened opened = EveningJournal::open(folder, EveningJournal::Mode::ReadOnly);
    if (!opened.journal) {
        std::fprintf(stderr, "tavolix-sim: %s\n", opened.error.c_str());
    }
    return std::move(opened.journal);
}

int listEvenings(const SimOptions& options, EveningJournal& journal)
{
    // A folder without a journal is most likely the wrong folder (a typing
    // error in --data-dir): say so rather than list nothing.
    std::error_code error;
    if (!std::filesystem::exists(journal.file(), error)) {
        std::fprintf(stderr, "tavolix-sim: no evenings recorded in '%s': it holds no %s\n",
                     Utf8Path::text(journal.folder()).c_str(), EveningJournal::FileName);
        return ExitStatus::BadInput;
    }
    const std::vector<EveningSummary> evenings = journal.list();
    errno = 0;
    if (options.json) {
        std::fprintf(stdout, "%s\n", EveningList::json(evenings).c_str());
    } else if (evenings.empty()) {
        std::fprintf(stdout, "No evenings recorded in '%s'.\n", Utf8Path::text(journal.file()).c_str());
    } else {
        EveningList::printText(stdout, evenings);
    }
    return ReportOutput::written("the list") ? ExitStatus::Done : ExitStatus::OutputFailed;
}

// The evening of --evening (the newest for "last"); nothing after a line on
// standard error.
std::optional<EveningInfo> chosenEvening(const SimOptions& options, EveningJournal& journal)
{
    const std::optional<std::int64_t> id = options.evening ? options.evening : journal.lastEvening();
    std::optional<EveningInfo> info = id ? journal.info(*id) : std::nullopt;
    if (!info) {
        if (options.evening) {
            std::fprintf(stderr, "tavolix-sim: no evening %lld in '%s'\n", static_cast<long long>(*options.evening),
                         Utf8Path::text(journal.file()).c_str());
        } else {
            std::fprintf(stderr, "tavolix-sim: no evening recorded in '%s'\n", Utf8Path::text(journal.file()).c_str());
        }
    }
    return info;
}

// --figures: those of the numbers that stand in the evening, as the
// statistics window shows them.
int eveningFigures(const SimOptions& options, EveningJournal& journal)
{
    const std::optional<EveningInfo> info = chosenEvening(options, journal);
    if (!info) {
        return ExitStatus::BadInput;
    }
    const ReplayResult replay = replayEvening(journal.actions(info->id), info->startBalance);
    std::vector<Number> numbers;
    numbers.reserve(replay.session.coups().size());
    for (const GameSession::Coup& coup : replay.session.coups()) {
        numbers.push_back(coup.number);
    }
    return FiguresCommand::print(numbers, options);
}

int runEvening(const SimOptions& options, EveningJournal& journal)
{
    const std::optional<EveningInfo> info = chosenEvening(options, journal);
    if (!info) {
        return ExitStatus::BadInput;
    }
    const std::vector<JournalAction> recorded = journal.actions(info->id);

    RowsTarget<CsvWriter> csvTarget("--csv", options.csvPath, options.csvForm());
    if (const int status = csvTarget.open(std::vector<std::string>{Utf8Path::text(journal.file())});
        status != ExitStatus::Done) {
        return status;
    }
    const auto start = std::chrono::steady_clock::now();
    const EveningRun run(recorded, info->startBalance, csvTarget.writer(), info->limits);
    if (run.skipped() > 0) {
        std::fprintf(stderr,
                     "tavolix-sim: evening %lld: %zu of its recorded actions could not be played and were left out\n",
                     static_cast<long long>(info->id), run.skipped());
    }
    if (csvTarget.writer()) {
        if (!csvTarget.finish()) {
            return ExitStatus::OutputFailed;
        }
        if (!options.json) {
            return ExitStatus::Done;  // the rows are the output
        }
    }
    // The start balance in force at the end, and the final balance as every
    // view of an evening gives it: that start plus the net result.
    const RunReport report{run.statistics(), 1, run.rules().bank().Anfangssaldo(), run.figures().finalBalance, {},
                           ReportOutput::secondsSince(start)};
    return ReportOutput::print(report, options.json) ? ExitStatus::Done : ExitStatus::OutputFailed;
}

}  // namespace

int JournalCommand::run(const SimOptions& options)
{
    try {
        const std::unique_ptr<EveningJournal> journal = openJournal(options);
        if (!journal) {
            return ExitStatus::BadInput;
        }
        if (options.listEvenings) {
            return listEvenings(options, *journal);
        }
        return options.figures ? eveningFigures(options, *journal) : runEvening(options, *journal);
    } catch (const JournalError& e) {
        std::fprintf(stderr, "tavolix-sim: cannot read the evening journal: %s\n", e.what());
        return ExitStatus::BadInput;
    }
}

}  // namespace tavolix
