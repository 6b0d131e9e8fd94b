/*
 * Plays series of results through rules_, coup by coup, and gathers the figures per evening.
 * playNumbers() and playFile() both call beginSeries() and then hand the results to playResults()
 * in pieces, between which a stop is seen and progress is counted. With an evening length set, a
 * series is cut into evenings of that many results; without one, a single evening runs across the
 * series. An evening goes from startEvening() to endEvening(), and finish() closes the last one,
 * so it belongs before report().
 */
#include "Backtest.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "Catalogue.h"
#include "PermanenceInput.h"
#include "PermanenceReader.h"
#include "ResultPipe.h"
#include "platform/Utf8Path.h"

namespace tavolix {

Backtest::Backtest(const Options& options)
    : options_(options), evening_(options.startBalance), totals_(options.startBalance)
{
    if (options_.eveningLength) {
        options_.limits.coupLimit = EveningLimits::coupLimitOf(*options_.eveningLength);
        eveningResults_ = *options_.eveningLength;
    } else {
        // Without an evening length, a coup limit that came in with the options must not end the
        // evening.
        options_.limits.coupLimit.reset();
    }
    rules_.startUp(options_.startBalance);
}

// Everything an evening changes is set anew here, so nothing of the one before carries over. It
// has to run before the evening's first result is counted: after 100 results of a file,
// eveningFirstCoup_ becomes 101.
void Backtest::startEvening(const std::string& file)
{
    rules_ = RulesCore();
    rules_.startUp(options_.startBalance);
    evening_ = SessionStatistics(options_.startBalance);
    eveningFile_ = file;
    eveningFirstCoup_ = resultsInFile_ + 1;
    resultsInEvening_ = 0;
    open_ = true;
    playing_ = true;
}

// Books evening_ into the tallies, which would count it twice if called again for the same
// evening; open_ tells finish() and beginSeries() whether one is still due. The figures stay in
// evening_ until the next startEvening().
void Backtest::endEvening(EveningEnd end)
{
    ends_.add(evening_, end);
    distribution_.add(evening_.net(), evening_.lowestBalance() < 0);
    if (options_.nets != nullptr) {
        options_.nets->push_back(evening_.net());
    }
    // Uncut, evening_ alone holds the whole run; cut, the next evening overwrites it, so its
    // figures are added up here.
    if (cut()) {
        totals_.merge(evening_);
    }
    if (options_.rows != nullptr) {
        options_.rows->row(eveningFile_, eveningFirstCoup_,
                           EveningTally::figuresOf(evening_, options_.startBalance, end), end);
    }
    open_ = false;
    playing_ = false;
}

// Ends nothing itself: ends_ and distribution_ know only evenings that endEvening() has booked.
RunReport Backtest::report(double seconds, bool withEnds) const
{
    RunReport report{statistics(), 1, options_.startBalance, {}, {}, seconds};
    if (cut()) {
        report.sessions = ends_.evenings();
        report.distribution = distribution_;
        report.eveningLength = *options_.eveningLength;
        report.ofEvenings = true;
    } else {
        report.balance = rules_.bank().SaldoNeu();
    }
    if (withEnds) {
        report.ends = ends_;
    }
    return report;
}

void Backtest::finish()
{
    if (open_) {
        endEvening(EveningEnd::End);
    } else if (!cut() && series_ == 0) {
        // No file at all: one evening without coups.
        startEvening({});
        endEvening(EveningEnd::End);
    }
}

// Cut, no evening spans two series: an open one ends here, even if short, and a series without
// results begins none. Uncut, later series only reset the rules, while evening_ and its limits go
// on.
void Backtest::beginSeries(const std::string& name)
{
    resultsInFile_ = 0;
    if (cut()) {
        if (open_) {
            endEvening(EveningEnd::End);
        }
        resultsInEvening_ = eveningResults_;  // the series' first result begins an evening
    } else if (series_ == 0) {
        startEvening(name);
    } else {
        rules_.reset();
    }
    ++series_;
}

// After a limit, playing_ is false and the rest of the evening's results are counted but not
// played, so evenings keep their places in the file. With a length of 100 and a limit reached at
// result 40, results 41 to 100 are passed over and 101 starts the next evening.
void Backtest::playResults(std::span<const Number> results, const std::string& name, CsvWriter* csv,
                           BalancePath* balances)
{
    const EveningLimits& limits = options_.limits;
    for (const Number result : results) {
        // A mark is no result: it moves neither counter, and between evenings it has nothing to
        // reset.
        if (result == PermanenceReader::ResetMark) {
            if (playing_) {
                rules_.reset();
                if (csv != nullptr) {
                    csv->resetRow(rules_);
                }
            }
            continue;
        }
        // Checked before counting, so this result becomes the new evening's first.
        if (resultsInEvening_ == eveningResults_) {
            startEvening(name);
        }
        ++resultsInFile_;
        ++resultsInEvening_;
        if (!playing_) {
            continue;
        }
        const CoupOutcome coup = rules_.playNumber(result);
        evening_.record(coup, rules_.bank().SaldoNeu());
        if (csv != nullptr) {
            csv->row(rules_, coup);
        }
        if (balances != nullptr) {
            balances->add(rules_.bank().SaldoNeu());
        }
        // Checked after recording, so the coup that reaches the limit still belongs to the evening
        // and its CSV row is written.
        if (const std::optional<LimitReason> reached =
                limits.reached(-rules_.bank().Gesamteinsatz(), resultsInEvening_)) {
            endEvening(EveningTally::endFor(reached));
        }
    }
}

// False means stopped: the blocks already played stay in the figures and the evening stays open.
// 10000 entries make blocks of 4096, 4096 and 1808.
bool Backtest::playNumbers(std::span<const Number> results, const std::string& name,
                           std::atomic<std::uint64_t>* coupsDone, BalancePath* balances)
{
    beginSeries(name);
    // In blocks, as a file is read: between them the progress and the stop.
    constexpr std::size_t Block = 4096;
    for (std::size_t at = 0; at < results.size(); at += Block) {
        if (stop_ != nullptr && stop_->load(std::memory_order_relaxed)) {
            return false;
        }
        const std::uint64_t resultsBefore = resultsInFile_;
        playResults(results.subspan(at, std::min(Block, results.size() - at)), name, nullptr, balances);
        if (coupsDone != nullptr) {
            coupsDone->fetch_add(resultsInFile_ - resultsBefore, std::memory_order_relaxed);
        }
    }
    return true;
}

bool Backtest::playFile(const std::string& path, CsvWriter* csv, std::FILE* errors,
                        std::atomic<std::uint64_t>* bytesDone, std::atomic<std::uint64_t>* coupsDone)
{
    const bool standardInput = path == "-";
    const std::string shownName = standardInput ? Catalogue::text(Text::StandardInputName) : path;
    std::FILE* file = standardInput ? stdin : Utf8Path::open(path, "rb");
    if (file == nullptr) {
        // Kept at once, since the folder check below may change errno.
        const int error = errno;
        std::error_code ignored;
        if (std::filesystem::is_directory(Utf8Path::toPath(path), ignored)) {
            // Linux opens a folder and fails to read it; Windows refuses to
            // open it with "Permission denied", which would send the player
            // to look at permissions. Either way: it is a folder.
            Catalogue::print(errors, Text::CannotReadFile, shownName.c_str(), Catalogue::systemError(EISDIR).c_str());
        } else {
            Catalogue::print(errors, Text::CannotOpenFile, shownName.c_str(), Catalogue::systemError(error).c_str());
        }
        return false;
    }
    PermanenceInput input;
    // Standard input is not ours to close; a named file is closed once, whether or not reading it
    // succeeded.
    const auto read = [&](const PermanenceText::Feed& feed) {
        const bool done = input.read(file, options_.newestFirst, feed);
        if (!standardInput) {
            std::fclose(file);
        }
        input.report(errors, shownName);
        return done;
    };
    FileProgress progress{bytesDone, coupsDone};
    // With a CSV or rows to write, the whole input is read first, so an unreadable file leaves no
    // rows behind. Here, results may already have been played when reading fails.
    if (csv == nullptr && options_.rows == nullptr) {
        // The results are played on the pipe's thread as they are read;
        // nothing here touches the game until it has taken the last.
        beginSeries(path);
        bool stopped = false;
        ResultPipe pipe([&](std::span<const Number> results, double shareRead) {
            // Once stopped, the remaining pieces are taken but no longer played.
            stopped = stopped || !playPiece(results, path, nullptr, input.bytes, shareRead, progress);
        });
        const bool done =
            read([&pipe](std::span<const Number> numbers, double shareRead) { pipe.give(numbers, shareRead); });
        // Has to come before stopped is read, which the pipe's thread sets.
        pipe.finish();
        return done && !stopped;
    }
    if (!read({})) {
        return false;
    }
    beginSeries(path);
    // In batches, so that a stop is seen soon and the progress moves.
    constexpr std::size_t Batch = 4096;
    const std::span<const Number> all(input.numbers);
    for (std::size_t from = 0; from < all.size(); from += Batch) {
        const std::size_t count = std::min(Batch, all.size() - from);
        // An empty file never gets here, so there is no division by zero. Of 8192 entries, the
        // first batch gives 0.5.
        const double shareRead = static_cast<double>(from + count) / static_cast<double>(all.size());
        if (!playPiece(all.subspan(from, count), path, csv, input.bytes, shareRead, progress)) {
            return false;
        }
    }
    return true;
}

bool Backtest::playPiece(std::span<const Number> results, const std::string& path, CsvWriter* csv,
                         std::uint64_t fileBytes, double shareRead, FileProgress& progress)
{
    if (stop_ != nullptr && stop_->load(std::memory_order_relaxed)) {
        return false;
    }
    const std::uint64_t resultsBefore = resultsInFile_;
    playResults(results, path, csv, nullptr);
    if (progress.coupsDone != nullptr) {
        // The results left out after a limit count as done for the
        // progress, as the coups a random session leaves out.
        progress.coupsDone->fetch_add(resultsInFile_ - resultsBefore, std::memory_order_relaxed);
    }
    if (progress.bytesDone != nullptr) {
        const auto bytes = static_cast<std::uint64_t>(static_cast<double>(fileBytes) * shareRead);
        // Only the growth is added: for 30000 bytes, shares of 0.5 and 1.0 add 15000 each. A share
        // that does not grow adds nothing, where the unsigned difference could wrap around.
        if (bytes > progress.bytesCounted) {
            progress.bytesDone->fetch_add(bytes - progress.bytesCounted, std::memory_order_relaxed);
            progress.bytesCounted = bytes;
        }
    }
    return true;
}

}  // namespace tavolix
