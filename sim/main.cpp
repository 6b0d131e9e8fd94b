// tavolix-sim: plays the 2/3-law game of Tavolix over permanence files, over
// random sessions or over the evenings recorded at the window, and reports
// what it did to the bankroll.

#include <CLI/CLI.hpp>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "Backtest.h"
#include "CsvWriter.h"
#include "EveningCsvWriter.h"
#include "EveningList.h"
#include "EveningRun.h"
#include "OutputFile.h"
#include "ProgressBar.h"
#include "RandomRun.h"
#include "RunReport.h"
#include "core/IntegerConversion.h"
#include "journal/DataDirectory.h"
#include "journal/EveningJournal.h"
#include "platform/Terminal.h"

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
    bool listEvenings = false;
    std::string eveningText;            // "last" or an id, as given
    std::optional<std::int64_t> evening;  // unset: the newest
    std::optional<std::string> dataDir;
    std::uint64_t stopLoss = 0;       // 0: none
    std::uint64_t target = 0;         // 0: none
    std::uint64_t eveningLength = 0;  // 0: the files are one evening
    std::string eveningsCsvPath;

    EveningLimits limits() const
    {
        EveningLimits limits;
        if (stopLoss > 0) {
            limits.lossLimit = static_cast<std::int64_t>(stopLoss);
        }
        if (target > 0) {
            limits.winTarget = static_cast<std::int64_t>(target);
        }
        return limits;
    }
    // The summary tells why the evenings ended.
    bool inEvenings() const { return stopLoss > 0 || target > 0 || eveningLength > 0 || !eveningsCsvPath.empty(); }
};

constexpr const char* LastEvening = "last";

// An evening's id (a whole number from 1) or "last".
std::optional<std::int64_t> eveningId(const std::string& text)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1) {
        return std::nullopt;
    }
    return value;
}

CLI::Validator eveningIdOrLast()
{
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (text != LastEvening && !eveningId(text)) {
                return "'" + text + "' is neither the number of an evening nor 'last'";
            }
            return {};
        },
        "", "EveningId");
}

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
        std::error_code error;
        if (file == "-" || !std::filesystem::is_regular_file(file, error)) {
            return 0;
        }
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        if (error) {
            return 0;
        }
        total += static_cast<std::uint64_t>(size);
    }
    return total;
}

// Whether what went to standard output since errno was cleared arrived;
// if not, says so on standard error, naming `what`.
bool written(const char* what)
{
    // A write that failed before the flush (a line-buffered or unbuffered
    // standard output writes as it goes) leaves only the error flag behind.
    const bool flushed = std::fflush(stdout) == 0;
    if (!flushed || std::ferror(stdout) != 0) {
        const int error = errno;
        std::fprintf(stderr, "tavolix-sim: cannot write %s: %s\n", what, std::strerror(error != 0 ? error : EIO));
        return false;
    }
    return true;
}

bool printReport(const RunReport& report, const Options& options)
{
    errno = 0;
    if (options.json) {
        std::fprintf(stdout, "%s\n", report.json().c_str());
    } else {
        report.printText(stdout);
    }
    return written("the summary");
}

// The input file that a CSV target is, if any: writing there would destroy
// the permanence (or the journal) being read.
std::optional<std::string> inputAtCsvTarget(const std::string& csvPath, std::span<const std::string> inputs)
{
    if (csvPath.empty() || csvPath == "-") {
        return std::nullopt;
    }
    for (const std::string& file : inputs) {
        std::error_code error;  // a file that is missing is no input at the target
        if (file != "-" && std::filesystem::equivalent(file, csvPath, error)) {
            return file;
        }
    }
    return std::nullopt;
}

// The rows of --csv or of --evenings-csv, when asked for: to standard
// output, or to a file put in place only when the whole run succeeded.
template <typename Writer>
struct RowsTarget {
    RowsTarget(const char* option, const std::string& path) : option(option), path(path) {}

    const char* option;  // the option that asked for them, for messages
    std::string path;    // empty: not asked for; "-": standard output
    OutputFile file;
    std::unique_ptr<Writer> writer;
    std::FILE* out = nullptr;

    // Whether the rows go to the terminal that a progress line would cut
    // into.
    bool onProgressTerminal() const { return writer && Terminal::sameTerminal(out, stderr); }
};

// Starts the rows (header first) after checking that the target is none of
// `inputs`. 0, or the exit status after a line on standard error.
template <typename Writer>
int openRows(std::span<const std::string> inputs, RowsTarget<Writer>& target)
{
    if (const std::optional<std::string> input = inputAtCsvTarget(target.path, inputs)) {
        std::fprintf(stderr, "tavolix-sim: %s '%s' would overwrite the input '%s'\n", target.option,
                     target.path.c_str(), input->c_str());
        return BadInput;
    }
    if (target.path.empty()) {
        return 0;
    }
    target.out = stdout;
    if (target.path != "-") {
        if (!target.file.open(target.path)) {
            std::fprintf(stderr, "tavolix-sim: cannot write '%s': %s\n", target.path.c_str(), std::strerror(errno));
            return OutputFailed;
        }
        target.out = target.file.stream();
    }
    target.writer = std::make_unique<Writer>(target.out);
    target.writer->header();
    return 0;
}

// Writes the rest of the rows and puts the file in place; false after a
// line on standard error.
template <typename Writer>
bool finishRows(RowsTarget<Writer>& target)
{
    errno = 0;
    if (target.writer->flush() && (target.path == "-" || target.file.commit())) {
        return true;
    }
    const int error = errno;
    std::fprintf(stderr, "tavolix-sim: cannot write '%s': %s\n", target.path.c_str(),
                 std::strerror(error != 0 ? error : EIO));
    return false;
}

int runRandom(const Options& options)
{
    RandomRun::Options run;
    run.coups = options.randomCoups;
    run.sessions = options.sessions;
    run.seed = options.seed;
    run.threads = options.threads;
    run.startBalance = options.startBalance;
    run.limits = options.limits();

    RowsTarget<EveningCsvWriter> rowsTarget("--evenings-csv", options.eveningsCsvPath);
    if (const int status = openRows({}, rowsTarget); status != 0) {
        return status;
    }

    std::atomic<std::uint64_t> coupsDone{0};
    const auto start = std::chrono::steady_clock::now();
    RandomRun::Result result;
    {
        std::unique_ptr<ProgressBar> progress;
        if (!options.quiet && Terminal::isTerminal(stderr) && !rowsTarget.onProgressTerminal()) {
            progress = std::make_unique<ProgressBar>(stderr, run.coups * run.sessions, coupsDone, coupsDone);
        }
        result = RandomRun::run(run, &coupsDone, rowsTarget.writer.get());
    }
    if (rowsTarget.writer) {
        if (!finishRows(rowsTarget)) {
            return OutputFailed;
        }
        if (options.eveningsCsvPath == "-") {
            return 0;  // the rows are the output
        }
    }
    const RunReport report = RandomRun::report(result, run, options.inEvenings(), secondsSince(start));
    return printReport(report, options) ? 0 : OutputFailed;
}

int runFiles(const Options& options)
{
    RowsTarget<CsvWriter> csvTarget("--csv", options.csvPath);
    if (const int status = openRows(options.files, csvTarget); status != 0) {
        return status;
    }
    RowsTarget<EveningCsvWriter> rowsTarget("--evenings-csv", options.eveningsCsvPath);
    if (const int status = openRows(options.files, rowsTarget); status != 0) {
        return status;
    }
    CsvWriter* const csv = csvTarget.writer.get();
    const bool rowsOnProgressTerminal = csvTarget.onProgressTerminal() || rowsTarget.onProgressTerminal();

    const auto start = std::chrono::steady_clock::now();
    Backtest::Options play{options.startBalance, options.limits(), {}, rowsTarget.writer.get(), nullptr};
    if (options.eveningLength > 0) {
        play.eveningLength = options.eveningLength;
    }
    Backtest backtest(play);
    {
        std::atomic<std::uint64_t> bytesDone{0};
        std::atomic<std::uint64_t> coupsDone{0};
        std::unique_ptr<ProgressBar> progress;
        const std::uint64_t total = totalSize(options.files);
        if (!options.quiet && total > 0 && Terminal::isTerminal(stderr) && !rowsOnProgressTerminal) {
            progress = std::make_unique<ProgressBar>(stderr, total, bytesDone, coupsDone);
        }
        // An error line waits until the progress line is wiped.
        std::FILE* errors = progress ? progress->messages() : stderr;
        for (const std::string& file : options.files) {
            if (!backtest.playFile(file, csv, errors, &bytesDone, &coupsDone)) {
                return BadInput;  // the targets remove their temporary files
            }
        }
        backtest.finish();
    }

    if (rowsTarget.writer && !finishRows(rowsTarget)) {
        return OutputFailed;
    }
    if (csv != nullptr && !finishRows(csvTarget)) {
        return OutputFailed;
    }
    if ((csv != nullptr || options.eveningsCsvPath == "-") && !options.json) {
        return 0;  // the rows are the output
    }
    return printReport(backtest.report(secondsSince(start), options.inEvenings()), options) ? 0 : OutputFailed;
}

// The journal of --data-dir or of the player, for reading only: the
// simulator never changes it. Null after a line on standard error.
std::unique_ptr<EveningJournal> openJournal(const Options& options)
{
    const std::filesystem::path folder = options.dataDir ? std::filesystem::path(*options.dataDir)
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

int listEvenings(const Options& options, EveningJournal& journal)
{
    const std::vector<EveningSummary> evenings = journal.list();
    errno = 0;
    if (options.json) {
        std::fprintf(stdout, "%s\n", EveningList::json(evenings).c_str());
    } else {
        EveningList::printText(stdout, evenings);
    }
    return written("the list") ? 0 : OutputFailed;
}

int runEvening(const Options& options, EveningJournal& journal)
{
    const std::optional<std::int64_t> id = options.evening ? options.evening : journal.lastEvening();
    const std::optional<EveningInfo> info = id ? journal.info(*id) : std::nullopt;
    if (!info) {
        if (options.evening) {
            std::fprintf(stderr, "tavolix-sim: no evening %lld in '%s'\n", static_cast<long long>(*options.evening),
                         journal.file().string().c_str());
        } else {
            std::fprintf(stderr, "tavolix-sim: no evening recorded in '%s'\n", journal.file().string().c_str());
        }
        return BadInput;
    }
    const std::vector<JournalAction> recorded = journal.actions(info->id);

    RowsTarget<CsvWriter> csvTarget("--csv", options.csvPath);
    if (const int status = openRows(std::vector<std::string>{journal.file().string()}, csvTarget); status != 0) {
        return status;
    }
    const auto start = std::chrono::steady_clock::now();
    const EveningRun run(recorded, info->startBalance, csvTarget.writer.get(), info->limits);
    if (run.skipped() > 0) {
        std::fprintf(stderr,
                     "tavolix-sim: evening %lld: %zu of its recorded actions could not be played and were left out\n",
                     static_cast<long long>(info->id), run.skipped());
    }
    if (csvTarget.writer) {
        if (!finishRows(csvTarget)) {
            return OutputFailed;
        }
        if (!options.json) {
            return 0;  // the rows are the output
        }
    }
    // The start balance in force at the end, and the final balance as every
    // view of an evening gives it: that start plus the net result.
    const RunReport report{run.statistics(), 1, run.game().bank().Anfangssaldo(), run.figures().finalBalance, {},
                           secondsSince(start)};
    return printReport(report, options) ? 0 : OutputFailed;
}

int runJournal(const Options& options)
{
    try {
        const std::unique_ptr<EveningJournal> journal = openJournal(options);
        if (!journal) {
            return BadInput;
        }
        return options.listEvenings ? listEvenings(options, *journal) : runEvening(options, *journal);
    } catch (const JournalError& e) {
        std::fprintf(stderr, "tavolix-sim: cannot read the evening journal: %s\n", e.what());
        return BadInput;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // The summaries and messages are UTF-8 ("…", "„“").
    tavolix::Terminal::useUtf8();
    Options options;
    CLI::App app{"Plays the 2/3-law game of Tavolix over permanence files, random sessions or the evenings\n"
                 "recorded at the window, and reports what it did to the bankroll.",
                 "tavolix-sim"};
    // The same options on every system: "/" starts a path, never an option,
    // also on Windows.
    app.allow_windows_style_options(false);
    auto* startBalance = app.add_option("--start-balance", options.startBalanceText,
                                        "Start balance in pieces (default 1000)")
                             ->option_text("B");
    auto* csv = app.add_option("--csv", options.csvPath,
                               "Write one row per coup of the files or the evening to FILE ('-' for standard "
                               "output) instead of the summary")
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
    auto* evenings = app.add_flag("--evenings", options.listEvenings,
                                  "List the evenings recorded at the window, newest first");
    auto* evening = app.add_option("--evening", options.eveningText,
                                   "Play the evening ID recorded at the window again, as it was played "
                                   "('last': the newest)")
                        ->option_text("ID")
                        ->check(eveningIdOrLast());
    app.add_option("--data-dir", options.dataDir,
                   "With --evening or --evenings: the journal in DIR instead of $XDG_DATA_HOME/tavolix")
        ->option_text("DIR");
    auto* stopLoss = app.add_option("--stop-loss", options.stopLoss,
                                    "End an evening (a file run, each evening of --evening-length, each random "
                                    "session) once its net result is L pieces down or worse")
                         ->option_text("L")
                         ->check(wholeNumber(1, INT64_MAX));
    auto* target = app.add_option("--target", options.target,
                                  "End an evening once its net result is T pieces up or better")
                       ->option_text("T")
                       ->check(wholeNumber(1, INT64_MAX));
    auto* eveningLength = app.add_option("--evening-length", options.eveningLength,
                                         "Cut each file into evenings of N results, each started afresh at the "
                                         "start balance")
                              ->option_text("N")
                              ->check(wholeNumber(1));
    auto* eveningsCsv = app.add_option("--evenings-csv", options.eveningsCsvPath,
                                       "Also write one row per evening or session to FILE ('-' for standard "
                                       "output instead of the summary)")
                            ->option_text("FILE");
    auto* json = app.add_flag("--json", options.json, "The summary (or the list of evenings) as JSON");
    app.add_flag("--quiet", options.quiet, "No progress bar");
    app.set_version_flag("--version", "tavolix-sim " TAVOLIX_VERSION, "Print the version and exit");
    auto* files = app.add_option("files", options.files,
                                 "Permanence files: numbers 0-36 separated by commas, semicolons, blanks or line "
                                 "breaks, '#' starts a comment; '-' reads standard input. Each file is a series "
                                 "of its own.")
                      ->type_name("FILE");
    random->excludes(files)->excludes(csv);
    evening->excludes(files)->excludes(random)->excludes(startBalance);
    for (CLI::Option* limit : {stopLoss, target, eveningLength, eveningsCsv}) {
        evening->excludes(limit);
        evenings->excludes(limit);
    }
    eveningLength->excludes(random);
    evenings->excludes(files)->excludes(random)->excludes(startBalance)->excludes(csv)->excludes(evening);
    app.footer("Examples:\n"
               "  tavolix-sim ../shared/permanences/wiesbaden_t1.txt\n"
               "      the game over a real permanence\n"
               "  tavolix-sim --csv coups.csv --start-balance 500 day1.txt day2.txt\n"
               "      every coup of two evenings, one after the other, into coups.csv\n"
               "  tavolix-sim --random 300 --sessions 100000 --json\n"
               "      100,000 evenings of 300 random coups: how often ahead, how deep down\n"
               "  tavolix-sim --random 100000000 --seed 7 --threads 1\n"
               "      one long random session, reproducible by its seed\n"
               "  tavolix-sim --evening-length 300 --stop-loss 100 --target 50 --evenings-csv ev.csv day*.txt\n"
               "      evenings of 300 coups that stop 100 pieces down or 50 up, one row each\n"
               "  tavolix-sim --evenings\n"
               "      the evenings played at the window\n"
               "  tavolix-sim --evening last --csv -\n"
               "      the newest of them coup by coup, as the window showed it\n"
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

    const bool fromJournal = options.listEvenings || !options.eveningText.empty();
    if (options.files.empty() && options.randomCoups == 0 && !fromJournal) {
        std::fprintf(stderr,
                     "tavolix-sim: give permanence files, --random N, --evening ID or --evenings (see --help)\n");
        return BadInput;
    }
    if (options.dataDir && !fromJournal) {
        std::fprintf(stderr, "tavolix-sim: --data-dir goes with --evening or --evenings (see --help)\n");
        return BadInput;
    }
    if (options.sessions > UINT64_MAX / std::max<std::uint64_t>(options.randomCoups, 1)) {
        std::fprintf(stderr, "tavolix-sim: --random N times --sessions M is more coups than can be counted\n");
        return BadInput;
    }
    if (options.eveningsCsvPath == "-" && (options.json || options.csvPath == "-")) {
        std::fprintf(stderr, "tavolix-sim: --evenings-csv - and %s both want standard output (see --help)\n",
                     options.json ? "--json" : "--csv -");
        return BadInput;
    }
    if (!options.eveningsCsvPath.empty() && options.eveningsCsvPath != "-" &&
        (options.eveningsCsvPath == options.csvPath ||
         inputAtCsvTarget(options.eveningsCsvPath, std::vector<std::string>{options.csvPath}))) {
        std::fprintf(stderr, "tavolix-sim: --csv and --evenings-csv name the same file (see --help)\n");
        return BadInput;
    }
    if (options.json && options.csvPath == "-") {
        std::fprintf(stderr, "tavolix-sim: --json and --csv - both want standard output (see --help)\n");
        return BadInput;
    }
    const std::optional<std::int32_t> parsedStartBalance = IntegerConversion::parse(options.startBalanceText);
    if (!parsedStartBalance) {
        std::fprintf(stderr, "tavolix-sim: --start-balance: '%s' is not an integer\n",
                     options.startBalanceText.c_str());
        return BadInput;
    }
    options.startBalance = *parsedStartBalance;
    if (options.eveningText != LastEvening) {
        options.evening = eveningId(options.eveningText);
    }
    (void)json;

    if (fromJournal) {
        return runJournal(options);
    }
    return options.randomCoups > 0 ? runRandom(options) : runFiles(options);
}
