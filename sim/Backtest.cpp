#include "Backtest.h"

#include <array>
#include <cerrno>
#include <cstring>

#include "PermanenceReader.h"

namespace tavolix {

Backtest::Backtest(const Options& options)
    : options_(options), evening_(options.startBalance), totals_(options.startBalance)
{
    if (options_.eveningLength) {
        options_.limits.coupLimit = EveningLimits::coupLimitOf(*options_.eveningLength);
        eveningResults_ = *options_.eveningLength;
    } else {
        options_.limits.coupLimit.reset();
    }
    game_.startUp(options_.startBalance);
}

void Backtest::startEvening(const std::string& file)
{
    game_ = Game();
    game_.startUp(options_.startBalance);
    evening_ = SessionStatistics(options_.startBalance);
    eveningFile_ = file;
    eveningFirstCoup_ = resultsInFile_ + 1;
    resultsInEvening_ = 0;
    open_ = true;
    playing_ = true;
}

void Backtest::endEvening(EveningEnd end)
{
    ends_.add(evening_, end);
    distribution_.add(evening_.net(), evening_.lowestBalance() < 0);
    if (options_.nets != nullptr) {
        options_.nets->push_back(evening_.net());
    }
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

RunReport Backtest::report(double seconds, bool withEnds) const
{
    RunReport report{statistics(), 1, options_.startBalance, {}, {}, seconds};
    if (cut()) {
        report.sessions = ends_.evenings();
        report.distribution = distribution_;
        report.eveningLength = *options_.eveningLength;
        report.unit = "evening";
    } else {
        report.balance = game_.bank().SaldoNeu();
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

bool Backtest::playFile(const std::string& path, CsvWriter* csv, std::FILE* errors,
                        std::atomic<std::uint64_t>* bytesDone, std::atomic<std::uint64_t>* coupsDone)
{
    const bool standardInput = path == "-";
    const std::string shownName = standardInput ? "(standard input)" : path;
    std::FILE* file = standardInput ? stdin : std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        std::fprintf(errors, "tavolix-sim: cannot open '%s': %s\n", shownName.c_str(), std::strerror(errno));
        return false;
    }
    resultsInFile_ = 0;
    if (cut()) {
        if (open_) {
            endEvening(EveningEnd::End);
        }
        resultsInEvening_ = eveningResults_;  // the file's first result begins an evening
    } else if (series_ == 0) {
        startEvening(path);
    } else {
        game_.reset();
    }
    ++series_;

    const EveningLimits& limits = options_.limits;
    PermanenceReader reader(file);
    std::array<Number, 4096> batch;
    std::size_t count = 0;
    std::uint64_t bytesCounted = 0;
    while ((count = reader.read(batch)) > 0) {
        if (stop_ != nullptr && stop_->load(std::memory_order_relaxed)) {
            if (!standardInput) {
                std::fclose(file);
            }
            return false;
        }
        const std::uint64_t resultsBefore = resultsInFile_;
        for (std::size_t i = 0; i < count; ++i) {
            if (batch[i] == PermanenceReader::ResetMark) {
                if (playing_) {
                    game_.reset();
                }
                continue;
            }
            if (resultsInEvening_ == eveningResults_) {
                startEvening(path);
            }
            ++resultsInFile_;
            ++resultsInEvening_;
            if (!playing_) {
                continue;
            }
            const CoupOutcome coup = game_.playNumber(batch[i]);
            evening_.record(coup, game_.bank().SaldoNeu());
            if (csv != nullptr) {
                csv->row(game_, coup);
            }
            if (const std::optional<LimitReason> reached =
                    limits.reached(-game_.bank().Gesamteinsatz(), resultsInEvening_)) {
                endEvening(EveningTally::endFor(reached));
            }
        }
        if (coupsDone != nullptr) {
            // The results left out after a limit count as done for the
            // progress, as the coups a random session leaves out.
            coupsDone->fetch_add(resultsInFile_ - resultsBefore, std::memory_order_relaxed);
        }
        if (bytesDone != nullptr) {
            bytesDone->fetch_add(reader.bytesRead() - bytesCounted, std::memory_order_relaxed);
            bytesCounted = reader.bytesRead();
        }
    }
    if (!standardInput) {
        std::fclose(file);
    }
    if (reader.readError() != 0) {
        std::fprintf(errors, "tavolix-sim: cannot read '%s': %s\n", shownName.c_str(),
                     std::strerror(reader.readError()));
        return false;
    }
    if (const auto& bad = reader.badToken()) {
        std::fprintf(errors, "%s:%llu: '%s' is not a roulette number (0-36)\n", shownName.c_str(),
                     static_cast<unsigned long long>(bad->line), bad->text.c_str());
        return false;
    }
    return true;
}

}  // namespace tavolix
