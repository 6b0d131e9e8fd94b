#pragma once

#include <atomic>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "BalancePath.h"
#include "CsvWriter.h"
#include "EveningCsvWriter.h"
#include "EveningTally.h"
#include "RunReport.h"
#include "core/RulesCore.h"
#include "stats/EveningLimits.h"
#include "stats/NetDistribution.h"
#include "stats/SessionStatistics.h"

namespace tavolix {

// Plays permanence files through the game.
//
// As one evening (the default): one series per file, and before every file
// after the first the game does what "Reset" does, while the balance, the
// net amount staked and the coup counter carry on. A reset token in a file
// ("R", as an exported evening has them) does the same at its place, and
// gives the CSV row of a "Reset" (CsvWriter::resetRow()).
//
// Cut into evenings (Options::eveningLength N): each file is cut into blocks
// of N results (the last one may be shorter), each played as an evening of
// its own from a fresh game at the start balance. A reset token does what
// "Reset" does and is no result: it does not count towards N.
//
// A loss limit or a win target ends an evening at the first coup that
// reaches it; the rest of its results are read but not played (for one
// evening: the rest of the data).
class Backtest {
public:
    struct Options {
        std::int32_t startBalance = Bank::DefaultStartBalance;
        EveningLimits limits;  // its coup limit is eveningLength's
        std::optional<std::uint64_t> eveningLength;
        EveningCsvWriter* rows = nullptr;  // one row per evening, when given
        std::vector<Pieces>* nets = nullptr;  // each evening's net result, in order, when given
        bool newestFirst = false;             // the files list their newest number first
    };

    explicit Backtest(std::int32_t startBalance) : Backtest(Options{startBalance, {}, {}, nullptr, nullptr}) {}
    explicit Backtest(const Options& options);

    // Plays one file ("-" for standard input), in any layout PermanenceText
    // reads, its sessions one after the other. A file that cannot be read
    // whole: one line to `errors`, and false; the run is then over, as the
    // game may hold what was played before the fault. What the file may
    // still be wrong about (PermanenceWarnings) goes to `errors` too, and
    // it is played. Without `csv` and rows, the results are played on a
    // second thread while the file is read; with them, only once it is
    // read whole, so that a refused file writes no row.
    // `bytesDone` and `coupsDone`, when given, are advanced as it goes;
    // `coupsDone` by every result read, also those left out after a limit.
    bool playFile(const std::string& path, CsvWriter* csv, std::FILE* errors,
                  std::atomic<std::uint64_t>* bytesDone = nullptr, std::atomic<std::uint64_t>* coupsDone = nullptr);
    // Plays results held in memory (PermanenceReader::ResetMark for a
    // reset) as playFile() plays a file named `name`; `balances`, when
    // given, receives the balance after each coup played. False, with
    // nothing played after it, when stopped (setStop()).
    bool playNumbers(std::span<const Number> results, const std::string& name,
                     std::atomic<std::uint64_t>* coupsDone = nullptr, BalancePath* balances = nullptr);
    // Ends the evening still going after the last file: the data ran out.
    void finish();
    // When `stop` is given and set, playFile() stops soon after, returning
    // false without a line to `errors`; what was played is then incomplete.
    void setStop(const std::atomic<bool>* stop) { stop_ = stop; }

    // The rules of the last evening.
    const RulesCore& rules() const { return rules_; }
    // One evening: its figures so far. Cut into evenings: the evenings
    // ended so far together (every evening once finish() ran).
    const SessionStatistics& statistics() const { return cut() ? totals_ : evening_; }
    // The evenings ended so far: why, and their net results.
    const EveningTally& ends() const { return ends_; }
    const NetDistribution& distribution() const { return distribution_; }

    // The summary of what was played, after finish(): taking `seconds`;
    // `withEnds` adds why the evenings ended.
    RunReport report(double seconds, bool withEnds) const;

private:
    bool cut() const { return options_.eveningLength.has_value(); }
    void startEvening(const std::string& file);
    // Before the results of the next file (or of results in memory).
    void beginSeries(const std::string& name);
    // What playFile() advances as it goes.
    struct FileProgress {
        std::atomic<std::uint64_t>* bytesDone = nullptr;
        std::atomic<std::uint64_t>* coupsDone = nullptr;
        std::uint64_t bytesCounted = 0;
    };
    // Plays a piece of a file of `fileBytes`, with `shareRead` of the file
    // read up to its end; false, with nothing played, when stopped.
    bool playPiece(std::span<const Number> results, const std::string& path, CsvWriter* csv, std::uint64_t fileBytes,
                   double shareRead, FileProgress& progress);
    void playResults(std::span<const Number> results, const std::string& name, CsvWriter* csv,
                     BalancePath* balances);
    void endEvening(EveningEnd end);

    Options options_;
    RulesCore rules_;
    SessionStatistics evening_;
    SessionStatistics totals_;
    EveningTally ends_;
    NetDistribution distribution_;
    std::string eveningFile_;
    std::uint64_t eveningFirstCoup_ = 1;
    std::uint64_t resultsInFile_ = 0;
    std::uint64_t resultsInEvening_ = 0;
    // Results in an evening: N when cut, else no end.
    std::uint64_t eveningResults_ = UINT64_MAX;
    bool open_ = false;     // an evening begun and not yet ended
    bool playing_ = false;  // its coups are played (not stopped at a limit)
    int series_ = 0;
    const std::atomic<bool>* stop_ = nullptr;
};

}  // namespace tavolix
