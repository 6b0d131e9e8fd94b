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

#include "Catalogue.h"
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
#include "journal/SystemErrorText.h"
#include "platform/Terminal.h"
#include "platform/Utf8Path.h"

namespace tavolix {

namespace {

// Why the journal could not be used: in English the journal's own words; in
// German said anew from the facts behind them, with the file they name.
std::string reason(const JournalFailure& failure, const std::string& english)
{
    if (Catalogue::language() == Catalogue::Language::English) {
        return english;
    }
    using Operation = JournalFailure::Operation;
    const std::string file = failure.path.empty() ? std::string() : "„" + Utf8Path::text(failure.path) + "“: ";
    switch (failure.operation) {
    case Operation::Damaged:
        return file + "die Datei ist beschädigt";
    case Operation::NewerVersion:
        return file + "die Datei stammt von einer neueren Version von Tavolix";
    case Operation::Busy:
        return file + "die Datei ist gerade von einem anderen Programm gesperrt";
    case Operation::NotARegularFile:
        return file + "das ist keine gewöhnliche Datei";
    case Operation::NoDataFolder:
        return "weder XDG_DATA_HOME noch HOME ist gesetzt";
    default:
        break;
    }
    return file + (failure.errorNumber != 0 ? SystemErrorText::german(failure.errorNumber)
                                            : std::string("ein unerwarteter Fehler"));
}

// The journal of --data-dir or of the player, for reading only. Null after
// a line on standard error.
std::unique_ptr<EveningJournal> openJournal(const SimOptions& options)
{
    const std::filesystem::path folder = options.dataDir ? Utf8Path::toPath(*options.dataDir)
                                                         : DataDirectory::defaultFolder();
    if (folder.empty()) {
        Catalogue::print(stderr, options.dataDir ? Text::DataDirEmpty : Text::NoDataFolder);
        return nullptr;
    }
    EveningJournal::Opened opened = EveningJournal::open(folder, EveningJournal::Mode::ReadOnly);
    if (!opened.journal) {
        JournalFailure failure = opened.failure;
        if (opened.damaged && failure.operation == JournalFailure::Operation::Other) {
            failure = {JournalFailure::Operation::Damaged, folder / EveningJournal::FileName, 0};
        }
        Catalogue::print(stderr, Text::JournalNotOpened, reason(failure, opened.error).c_str());
    }
    return std::move(opened.journal);
}

int listEvenings(const SimOptions& options, EveningJournal& journal)
{
    // A folder without a journal is most likely the wrong folder (a typing
    // error in --data-dir): say so rather than list nothing.
    std::error_code error;
    if (!std::filesystem::exists(journal.file(), error)) {
        Catalogue::print(stderr, Text::NoJournalInFolder, Utf8Path::text(journal.folder()).c_str(),
                         EveningJournal::FileName);
        return ExitStatus::BadInput;
    }
    const std::vector<EveningSummary> evenings = journal.list();
    errno = 0;
    if (options.json) {
        Terminal::write(stdout, EveningList::json(evenings) + "\n");
    } else if (evenings.empty()) {
        Catalogue::print(stdout, Text::NoEveningsRecorded, Utf8Path::text(journal.file()).c_str());
    } else {
        EveningList::printText(stdout, evenings);
    }
    return ReportOutput::written(Text::CannotWriteList) ? ExitStatus::Done : ExitStatus::OutputFailed;
}

// The evening of --evening (the newest for "last"); nothing after a line on
// standard error.
std::optional<EveningInfo> chosenEvening(const SimOptions& options, EveningJournal& journal)
{
    const std::optional<std::int64_t> id = options.evening ? options.evening : journal.lastEvening();
    std::optional<EveningInfo> info = id ? journal.info(*id) : std::nullopt;
    if (!info) {
        if (options.evening) {
            Catalogue::print(stderr, Text::NoSuchEvening, std::to_string(*options.evening).c_str(),
                             Utf8Path::text(journal.file()).c_str());
        } else {
            Catalogue::print(stderr, Text::NoEveningRecorded, Utf8Path::text(journal.file()).c_str());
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
    // The evening is played again from its start balance and the numbers come from the coups of
    // the resulting session, not straight from the recorded actions. What the replay does not end
    // with is therefore not counted.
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
        Catalogue::print(stderr, Text::ActionsLeftOut, std::to_string(info->id).c_str(),
                         std::to_string(run.skipped()).c_str());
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
        Catalogue::print(stderr, Text::JournalUnreadable, reason(e.failure(), e.what()).c_str());
        return ExitStatus::BadInput;
    }
}

}  // namespace tavolix
