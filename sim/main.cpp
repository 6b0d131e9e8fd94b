// tavolix-sim: plays the 2/3-law game of Tavolix over permanence files or
// over random sessions, and reports what it did to the bankroll.

#include <CLI/CLI.hpp>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "Backtest.h"
#include "CsvWriter.h"
#include "OutputFile.h"
#include "ProgressBar.h"
#include "RandomRun.h"
#include "RunReport.h"
#include "core/IntegerConversion.h"

namespace {

using namespace tavolix;

constexpr int BadInput = 2;
constexpr int OutputFailed = 1;

struct Options {
    std::string startBalanceText = "1000";
    std::int32_t startBalance = 1000;
    std::string csvPath;
    std::vector<std::string> files;
    std::uint64_t randomCoups = 0;
    std::uint64_t sessions = 1;
    std::uint64_t seed = 1;
    unsigned threads = std::max(1U, std::thread::hardware_concurrency());
    bool json = false;
    bool quiet = false;
};

// Whole decimal numbers from `least` to `most`: CLI11's own conversion
// would let a sign, a hexadecimal form or an out-of-range value through.
CLI::Validator wholeNumber(std::uint64_t least, std::uint64_t most = UINT64_MAX)
{
    return CLI::Validator(
        [least, most](std::string& text) -> std::string {
            std::uint64_t value = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < least ||
                value > most) {
                return "'" + text + "' is not a whole number from " + std::to_string(least) + " to " +
                       std::to_string(most);
            }
            return {};
        },
        "", "WholeNumber");
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Total size of the input files, or 0 when one of them has no known size.
std::uint64_t totalSize(const std::vector<std::string>& files)
{
    std::uint64_t total = 0;
    for (const std::string& file : files) {
        struct stat info {};
        if (file == "-" || ::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
            return 0;
        }
        total += static_cast<std::uint64_t>(info.st_size);
    }
    return total;
}

bool printReport(const RunReport& report, const Options& options)
{
    errno = 0;
    if (options.json) {
        std::fprintf(stdout, "%s\n", report.json().c_str());
    } else {
        report.printText(stdout);
    }
    // A write that failed before the flush (a line-buffered or unbuffered
    // standard output writes as it goes) leaves only the error flag behind.
    const bool flushed = std::fflush(stdout) == 0;
    if (!flushed || std::ferror(stdout) != 0) {
        const int error = errno;
        std::fprintf(stderr, "tavolix-sim: cannot write the summary: %s\n", std::strerror(error != 0 ? error : EIO));
        return false;
    }
    return true;
}

int runRandom(const Options& options)
{
    RandomRun::Options run;
    run.coups = options.randomCoups;
    run.sessions = options.sessions;
    run.seed = options.seed;
    run.threads = options.threads;
    run.startBalance = options.startBalance;

    std::atomic<std::uint64_t> coupsDone{0};
    const auto start = std::chrono::steady_clock::now();
    RandomRun::Result result;
    {
        std::unique_ptr<ProgressBar> progress;
        if (!options.quiet && ProgressBar::isTerminal(stderr)) {
            progress = std::make_unique<ProgressBar>(stderr, run.coups * run.sessions, coupsDone, coupsDone);
        }
        result = RandomRun::run(run, &coupsDone);
    }
    RunReport report{result.totals, run.sessions, options.startBalance, {}, {}, secondsSince(start)};
    if (run.sessions == 1) {
        report.balance = result.firstSession.balance();
    } else {
        report.distribution = result.distribution;
    }
    return printReport(report, options) ? 0 : OutputFailed;
}

// The input file that the CSV target is, if any: writing there would destroy
// the permanence being read.
std::optional<std::string> inputAtCsvTarget(const Options& options)
{
    struct stat target {};
    if (options.csvPath.empty() || options.csvPath == "-" || ::stat(options.csvPath.c_str(), &target) != 0) {
        return std::nullopt;
    }
    for (const std::string& file : options.files) {
        struct stat input {};
        if (file != "-" && ::stat(file.c_str(), &input) == 0 && input.st_dev == target.st_dev &&
            input.st_ino == target.st_ino) {
            return file;
        }
    }
    return std::nullopt;
}

int runFiles(const Options& options)
{
    if (const std::optional<std::string> input = inputAtCsvTarget(options)) {
        std::fprintf(stderr, "tavolix-sim: --csv '%s' would overwrite the input '%s'\n", options.csvPath.c_str(),
                     input->c_str());
        return BadInput;
    }
    OutputFile csvFile;
    std::unique_ptr<CsvWriter> csv;
    bool rowsOnProgressTerminal = false;
    if (!options.csvPath.empty()) {
        std::FILE* out = stdout;
        if (options.csvPath != "-") {
            if (!csvFile.open(options.csvPath)) {
                std::fprintf(stderr, "tavolix-sim: cannot write '%s': %s\n", options.csvPath.c_str(),
                             std::strerror(errno));
                return OutputFailed;
            }
            out = csvFile.stream();
        }
        rowsOnProgressTerminal = ProgressBar::sameTerminal(out, stderr);
        csv = std::make_unique<CsvWriter>(out);
        csv->header();
    }

    const auto start = std::chrono::steady_clock::now();
    Backtest backtest(options.startBalance);
    {
        std::atomic<std::uint64_t> bytesDone{0};
        std::atomic<std::uint64_t> coupsDone{0};
        std::unique_ptr<ProgressBar> progress;
        const std::uint64_t total = totalSize(options.files);
        if (!options.quiet && total > 0 && ProgressBar::isTerminal(stderr) && !rowsOnProgressTerminal) {
            progress = std::make_unique<ProgressBar>(stderr, total, bytesDone, coupsDone);
        }
        // An error line waits until the progress line is wiped.
        std::FILE* errors = progress ? progress->messages() : stderr;
        for (const std::string& file : options.files) {
            if (!backtest.playFile(file, csv.get(), errors, &bytesDone, &coupsDone)) {
                return BadInput;  // csvFile removes its temporary file
            }
        }
    }

    if (csv) {
        const bool written = csv->flush() && (options.csvPath == "-" || csvFile.commit());
        if (!written) {
            const int error = errno;
            std::fprintf(stderr, "tavolix-sim: cannot write '%s': %s\n", options.csvPath.c_str(),
                         std::strerror(error != 0 ? error : EIO));
            return OutputFailed;
        }
        if (!options.json) {
            return 0;  // the rows are the output
        }
    }
    const RunReport report{backtest.statistics(), 1, options.startBalance, backtest.game().bank().SaldoNeu(), {},
                           secondsSince(start)};
    return printReport(report, options) ? 0 : OutputFailed;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    CLI::App app{"Plays the 2/3-law game of Tavolix over permanence files or random sessions and reports\n"
                 "what it did to the bankroll.",
                 "tavolix-sim"};
    app.add_option("--start-balance", options.startBalanceText, "Start balance in pieces (default 1000)")
        ->option_text("B");
    auto* csv = app.add_option("--csv", options.csvPath,
                               "Write one row per coup of the files to FILE ('-' for standard output) "
                               "instead of the summary")
                    ->option_text("FILE");
    auto* random = app.add_option("--random", options.randomCoups, "Play N random coups per session instead of files")
                       ->option_text("N")
                       ->check(wholeNumber(1));
    app.add_option("--sessions", options.sessions, "With --random: M independent sessions (default 1)")
        ->option_text("M")
        ->check(wholeNumber(1))
        ->needs(random);
    app.add_option("--seed", options.seed, "With --random: seed of the random numbers (default 1)")
        ->option_text("S")
        ->check(wholeNumber(0))
        ->needs(random);
    app.add_option("--threads", options.threads, "With --random: threads to use (default: every core)")
        ->option_text("T")
        ->check(wholeNumber(1, 1024))
        ->needs(random);
    auto* json = app.add_flag("--json", options.json, "The summary as one JSON object");
    app.add_flag("--quiet", options.quiet, "No progress bar");
    app.set_version_flag("--version", "tavolix-sim " TAVOLIX_VERSION, "Print the version and exit");
    auto* files = app.add_option("files", options.files,
                                 "Permanence files: numbers 0-36 separated by commas, semicolons, blanks or line "
                                 "breaks, '#' starts a comment; '-' reads standard input. Each file is a series "
                                 "of its own.")
                      ->type_name("FILE");
    random->excludes(files)->excludes(csv);
    app.footer("Examples:\n"
               "  tavolix-sim ../shared/permanences/wiesbaden_t1.txt\n"
               "      the game over a real permanence\n"
               "  tavolix-sim --csv coups.csv --start-balance 500 day1.txt day2.txt\n"
               "      every coup of two evenings, one after the other, into coups.csv\n"
               "  tavolix-sim --random 300 --sessions 100000 --json\n"
               "      100,000 evenings of 300 random coups: how often ahead, how deep down\n"
               "  tavolix-sim --random 100000000 --seed 7 --threads 1\n"
               "      one long random session, reproducible by its seed\n"
               "\n"
               "Exit status: 0 done, 1 output could not be written, 2 bad option or input.");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "tavolix-sim: %s (see --help)\n", e.what());
        return BadInput;
    }

    if (options.files.empty() && options.randomCoups == 0) {
        std::fprintf(stderr, "tavolix-sim: give permanence files or --random N (see --help)\n");
        return BadInput;
    }
    if (options.sessions > UINT64_MAX / std::max<std::uint64_t>(options.randomCoups, 1)) {
        std::fprintf(stderr, "tavolix-sim: --random N times --sessions M is more coups than can be counted\n");
        return BadInput;
    }
    if (options.json && options.csvPath == "-") {
        std::fprintf(stderr, "tavolix-sim: --json and --csv - both want standard output (see --help)\n");
        return BadInput;
    }
    const std::optional<std::int32_t> startBalance = IntegerConversion::parse(options.startBalanceText);
    if (!startBalance) {
        std::fprintf(stderr, "tavolix-sim: --start-balance: '%s' is not an integer\n",
                     options.startBalanceText.c_str());
        return BadInput;
    }
    options.startBalance = *startBalance;
    (void)json;

    return options.randomCoups > 0 ? runRandom(options) : runFiles(options);
}
