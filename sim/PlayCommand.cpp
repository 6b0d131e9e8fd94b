// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlayCommand.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "Backtest.h"
#include "CsvWriter.h"
#include "EveningCsvWriter.h"
#include "ExitStatus.h"
#include "ProgressBar.h"
#include "RandomRun.h"
#include "ReportOutput.h"
#include "RowsTarget.h"
#include "platform/Terminal.h"
#include "platform/Utf8Path.h"

namespace tavolix {

namespace {

// Total size of the input files, or 0 when one of them has no known size.
std::uint64_t totalSize(const std::vector<std::string>& files)
{
    // The sizes are summed in bytes, the unit in which files() counts bytesDone, so that the sum
    // can serve as the bar's total.
    std::uint64_t total = 0;
    for (const std::string& file : files) {
        std::error_code error;
        const std::filesystem::path path = Utf8Path::toPath(file);
        // Both filesystem calls take an error_code, so a missing or unreadable path throws nothing
        // here. It makes the total 0, and files() then goes on without a progress bar.
        if (file == "-" || !std::filesystem::is_regular_file(path, error)) {
            return 0;
        }
        const std::uintmax_t size = std::filesystem::file_size(path, error);
        if (error) {
            return 0;
        }
        total += static_cast<std::uint64_t>(size);
    }
    return total;
}

}  // namespace

int PlayCommand::random(const SimOptions& options)
{
    RandomRun::Options run;
    run.coups = options.randomCoups;
    run.sessions = options.sessions;
    run.seed = options.seed;
    run.threads = options.threads;
    run.startBalance = options.startBalance;
    run.limits = options.limits();

    RowsTarget<EveningCsvWriter> rowsTarget("--evenings-csv", options.eveningsCsvPath, options.csvForm());
    // Random sessions read no files, so there is no input that the target could overwrite. With an
    // empty path, open() succeeds without making a writer, and writer() stays null below.
    if (const int status = rowsTarget.open({}); status != ExitStatus::Done) {
        return status;
    }

    std::atomic<std::uint64_t> coupsDone{0};
    const auto start = std::chrono::steady_clock::now();
    RandomRun::Result result;
    {
        // The inner scope destroys the bar before anything else is reported. Its thread, which
        // reads coupsDone, is then joined and its line wiped. The counter is declared outside and
        // outlives it.
        std::unique_ptr<ProgressBar> progress;
        if (!options.quiet && Terminal::isTerminal(stderr) && !rowsTarget.onProgressTerminal()) {
            // Progress is counted in coups here, so one counter gives both the share done and the
            // speed: 1000 coups in each of 50 sessions make a total of 50000.
            progress = std::make_unique<ProgressBar>(stderr, run.coups * run.sessions, coupsDone, coupsDone);
        }
        result = RandomRun::run(run, &coupsDone, rowsTarget.writer());
    }
    if (rowsTarget.writer()) {
        // The rows are flushed and their file put in place before the summary, so a failed write
        // ends the command without one.
        if (!rowsTarget.finish()) {
            return ExitStatus::OutputFailed;
        }
        if (options.eveningsCsvPath == "-") {
            return ExitStatus::Done;  // the rows are the output
        }
    }
    const RunReport report =
        RandomRun::report(result, run, options.inEvenings(), ReportOutput::secondsSince(start));
    return ReportOutput::print(report, options.json) ? ExitStatus::Done : ExitStatus::OutputFailed;
}

int PlayCommand::files(const SimOptions& options)
{
    RowsTarget<CsvWriter> csvTarget("--csv", options.csvPath, options.csvForm());
    // Both targets are opened before the first file is played, so a target that is itself an
    // input, or cannot be written, stops the command early.
    if (const int status = csvTarget.open(options.files); status != ExitStatus::Done) {
        return status;
    }
    RowsTarget<EveningCsvWriter> rowsTarget("--evenings-csv", options.eveningsCsvPath, options.csvForm());
    if (const int status = rowsTarget.open(options.files); status != ExitStatus::Done) {
        return status;
    }
    CsvWriter* const csv = csvTarget.writer();
    const bool rowsOnProgressTerminal = csvTarget.onProgressTerminal() || rowsTarget.onProgressTerminal();

    const auto start = std::chrono::steady_clock::now();
    Backtest::Options play{options.startBalance, options.limits(), {}, rowsTarget.writer(), nullptr,
                           options.newestFirst};
    // A length of 0 leaves play.eveningLength as initialised above.
    if (options.eveningLength > 0) {
        play.eveningLength = options.eveningLength;
    }
    Backtest backtest(play);
    {
        // The counters are declared before the bar and so destroyed after it; its thread reads
        // them by reference until it is joined.
        std::atomic<std::uint64_t> bytesDone{0};
        std::atomic<std::uint64_t> coupsDone{0};
        std::unique_ptr<ProgressBar> progress;
        const std::uint64_t total = totalSize(options.files);
        if (!options.quiet && total > 0 && Terminal::isTerminal(stderr) && !rowsOnProgressTerminal) {
            // The share comes from the bytes read, because the number of coups in the files is not
            // known beforehand; coupsDone only feeds the speed.
            progress = std::make_unique<ProgressBar>(stderr, total, bytesDone, coupsDone);
        }
        // An error line waits until the progress line is wiped.
        std::FILE* errors = progress ? progress->messages() : stderr;
        for (const std::string& file : options.files) {
            if (!backtest.playFile(file, csv, errors, &bytesDone, &coupsDone)) {
                return ExitStatus::BadInput;  // the targets remove their temporary files
            }
        }
        // The backtest holds the writer of the evening rows, so it is finished before rowsTarget
        // flushes that writer and commits the file.
        backtest.finish();
    }

    if (rowsTarget.writer() && !rowsTarget.finish()) {
        return ExitStatus::OutputFailed;
    }
    if (csv != nullptr && !csvTarget.finish()) {
        return ExitStatus::OutputFailed;
    }
    // Rows from --csv replace the summary even when they go to a file, whereas --evenings-csv
    // replaces it only on standard output. With JSON asked for, the summary is printed in either
    // case.
    if ((csv != nullptr || options.eveningsCsvPath == "-") && !options.json) {
        return ExitStatus::Done;  // the rows are the output
    }
    const RunReport report = backtest.report(ReportOutput::secondsSince(start), options.inEvenings());
    return ReportOutput::print(report, options.json) ? ExitStatus::Done : ExitStatus::OutputFailed;
}

}  // namespace tavolix
