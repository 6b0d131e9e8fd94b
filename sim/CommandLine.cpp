// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ExitStatus.h"
#include "RowsTarget.h"
#include "core/IntegerConversion.h"

namespace tavolix {

namespace {

// Declares the options of tavolix-sim with CLI11, parses the arguments into a SimOptions and
// refuses combinations that make no sense. Validators judge single values while parsing, and
// needs() and excludes() judge pairs of options. check() runs only after a parse without errors,
// for the rules these cannot express, and turns the texts of the start balance and the evening
// into values. Both methods return an exit status when the program is to stop, and nullopt when it
// is to go on.
constexpr const char* LastEvening = "last";

// An evening's id (a whole number from 1) or "last".
std::optional<std::int64_t> eveningId(const std::string& text)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars() stops at the first character that does not fit, so "12x" is refused by
    // comparing `end` with the end of the text. A minus sign does parse, and "-3" falls to the
    // test for values below 1. A number too large for 64 bits comes back as an error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1) {
        return std::nullopt;
    }
    return value;
}

CLI::Validator eveningIdOrLast()
{
    // CLI11 takes an empty string from a validator as "valid" and any other string as the error
    // message.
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
    // Both bounds are allowed values. They are captured by copy, because the validator is called
    // during app.parse(), long after this function has returned.
    return CLI::Validator(
        [least, most](std::string& text) -> std::string {
            std::uint64_t value = 0;
            // Into an unsigned value from_chars() accepts no minus sign, so "-1" is an error and
            // does not wrap to a huge number; "+5" and "0x10" fail as well.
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

}  // namespace

std::optional<int> CommandLine::parse(int argc, char** argv, SimOptions& options)
{
    // The options below are bound to the fields of `options` by reference and written during
    // app.parse(). An option that is not given leaves its field at the default.
    CLI::App app{"Plays the 2/3-law game of Tavolix over permanence files, random sessions or the evenings\n"
                 "recorded at the window, and reports what it did to the bankroll.",
                 "tavolix-sim"};
    // The same options on every system: "/" starts a path, never an option,
    // also on Windows.
    app.allow_windows_style_options(false);
    // Kept as text here; check() converts it with IntegerConversion and reports a bad value
    // itself.
    auto* startBalance = app.add_option("--start-balance", options.startBalanceText,
                                        "Start balance in pieces (default 1000)")
                             ->option_text("B");
    auto* csv = app.add_option("--csv", options.csvPath,
                               "Write one row per coup of the files or the evening to FILE ('-' for standard "
                               "output) instead of the summary; a \"Reset\" (an R in a file) is a row with R as "
                               "its number")
                    ->option_text("FILE");
    // At least 1, because check() reads a count of 0 as "--random was not given".
    auto* random = app.add_option("--random", options.randomCoups, "Play N random coups per session instead of files")
                       ->option_text("N")
                       ->check(wholeNumber(1));
    // needs() makes --sessions without --random an error, where it would otherwise have no effect;
    // the seed and the threads follow the same rule.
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
    // Text and not a number, since 'last' is allowed too; check() turns a number into
    // options.evening.
    auto* evening = app.add_option("--evening", options.eveningText,
                                   "Play the evening ID recorded at the window again, as it was played "
                                   "('last': the newest)")
                        ->option_text("ID")
                        ->check(eveningIdOrLast());
    app.add_option("--data-dir", options.dataDir,
                   "With --evening or --evenings: the journal in DIR instead of $XDG_DATA_HOME/tavolix")
        ->option_text("DIR");
    // wholeNumber() works with unsigned values, so the upper bound is what keeps the limit within
    // a signed 64-bit amount. The same holds for --target.
    auto* stopLoss = app.add_option("--stop-loss", options.stopLoss,
                                    "End an evening (a file run, each evening of --evening-length, each random "
                                    "session) once its net result is L pieces down or worse")
                         ->option_text("L")
                         ->check(wholeNumber(1, INT64_MAX));
    auto* target = app.add_option("--target", options.target,
                                  "End an evening once its net result is T pieces up or better")
                       ->option_text("T")
                       ->check(wholeNumber(1, INT64_MAX));
    // Zero is refused because Backtest tells a full evening by comparing its count with N before
    // counting, which works from N = 1 on.
    auto* eveningLength = app.add_option("--evening-length", options.eveningLength,
                                         "Cut each file into evenings of N results, each started afresh at the "
                                         "start balance")
                              ->option_text("N")
                              ->check(wholeNumber(1));
    auto* eveningsCsv = app.add_option("--evenings-csv", options.eveningsCsvPath,
                                       "Also write one row per evening or session to FILE ('-' for standard "
                                       "output instead of the summary)")
                            ->option_text("FILE");
    auto* excel = app.add_flag("--excel", options.excel,
                               "The rows of --csv and --evenings-csv for a German Excel: ';' between fields, a "
                               "UTF-8 byte-order mark first, CRLF line ends (texts that would start a formula are "
                               "written as text in either form)");
    auto* figures = app.add_flag("--figures", options.figures,
                                 "Instead of playing: the figures of the last numbers of the files or of "
                                 "--evening (counts, gaps, different numbers, hottest, chi-square, simple chances, "
                                 "sectors), each beside what a fair wheel gives");
    // transform() replaces the text before CLI11 converts it, so "all" is stored as 0 and the
    // other three as their own numbers. A typed "0" is refused, as only the word gives that value.
    app.add_option("--span", options.span, "With --figures: the last 37, 74 or 111 numbers, or all (default 37)")
        ->option_text("37|74|111|all")
        ->transform(CLI::Validator(
            [](std::string& text) -> std::string {
                if (text == "all") {
                    text = "0";
                    return {};
                }
                if (text == "37" || text == "74" || text == "111") {
                    return {};
                }
                return "'" + text + "' is none of 37, 74, 111 and all";
            },
            "", "Span"))
        ->needs(figures);
    app.add_flag("--json", options.json, "The summary (or the list of evenings, or the figures) as JSON");
    app.add_flag("--quiet", options.quiet, "No progress bar");
    app.set_version_flag("--version", "tavolix-sim " TAVOLIX_VERSION, "Print the version and exit");
    auto* files = app.add_option("files", options.files,
                                 "Permanence files: numbers 0-36 separated by commas, semicolons, blanks or line "
                                 "breaks ('#' starts a comment), one number a line, CSV with a number column "
                                 "(Number, Winning Number, Zahl, Coup), JSON, or blocks under casino, table and "
                                 "date; UTF-8, UTF-16 or Latin-1; '-' reads standard input. Each file is a series "
                                 "of its own, its sessions one after the other.")
                      ->type_name("FILE");
    app.add_flag("--newest-first", options.newestFirst,
                 "The files list their newest number first (default: oldest first)")
        ->needs(files);
    // An exclusion in CLI11 works in both directions, so each pair needs to be named only once,
    // from either side.
    random->excludes(files)->excludes(csv);
    evening->excludes(files)->excludes(random)->excludes(startBalance);
    // A recorded evening is replayed as it was, and the list plays nothing, so limits, a length
    // and rows per evening fit neither.
    for (CLI::Option* limit : {stopLoss, target, eveningLength, eveningsCsv}) {
        evening->excludes(limit);
        evenings->excludes(limit);
    }
    // Random sessions already have their length from --random. The stop loss, the target and the
    // rows per evening stay allowed with them.
    eveningLength->excludes(random);
    // --figures plays nothing, so whatever steers or records play is excluded. The files and
    // --evening are left out of this list on purpose of use: they supply the numbers.
    for (CLI::Option* other :
         {random, csv, evenings, startBalance, stopLoss, target, eveningLength, eveningsCsv, excel}) {
        figures->excludes(other);
    }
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
               "  tavolix-sim --evening 12 --csv abend12.csv --excel\n"
               "      evening 12 coup by coup, for a German Excel\n"
               "  tavolix-sim --evenings\n"
               "      the evenings played at the window\n"
               "  tavolix-sim --evening last --csv -\n"
               "      the newest of them coup by coup, as the window showed it\n"
               "  tavolix-sim --figures --span 111 ../shared/permanences/wiesbaden_t1.txt\n"
               "      the figures of its last 111 numbers beside those of a fair wheel\n"
               "\n"
               "Exit status: 0 done, 1 output could not be written, 2 bad option or input.");
    try {
        // The requests for help and version derive from ParseError, so they have to be caught
        // before it, or they would end as bad input. app.exit() prints the text and returns 0.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Printed here and not by app.exit(), so that the line looks like the program's other
        // errors and the status is BadInput instead of one of CLI11's own codes.
        std::fprintf(stderr, "tavolix-sim: %s (see --help)\n", e.what());
        return ExitStatus::BadInput;
    }

    return check(options);
}

// Stops at the first broken rule with one message to stderr. The conversions come last, so
// startBalance and evening can be relied on only when nullopt is returned.
std::optional<int> CommandLine::check(SimOptions& options)
{
    const bool fromJournal = options.fromJournal();
    if (options.files.empty() && options.randomCoups == 0 && !fromJournal) {
        std::fprintf(stderr,
                     "tavolix-sim: give permanence files, --random N, --evening ID or --evenings (see --help)\n");
        return ExitStatus::BadInput;
    }
    // Several needs() would ask for all the options named; "one or the other" has to be tested by
    // hand, here and for --excel below.
    if (options.dataDir && !fromJournal) {
        std::fprintf(stderr, "tavolix-sim: --data-dir goes with --evening or --evenings (see --help)\n");
        return ExitStatus::BadInput;
    }
    // Dividing avoids a product that would overflow unnoticed. With N = 2^33 the largest M is 2^31
    // - 1; M = 2^31 would make 2^64 coups, one more than the counter holds. The max() keeps the
    // division from meeting a zero when --random is absent.
    if (options.sessions > UINT64_MAX / std::max<std::uint64_t>(options.randomCoups, 1)) {
        std::fprintf(stderr, "tavolix-sim: --random N times --sessions M is more coups than can be counted\n");
        return ExitStatus::BadInput;
    }
    // Standard output can carry only one of the three forms. The clash of --json with --csv - is
    // tested further down.
    if (options.eveningsCsvPath == "-" && (options.json || options.csvPath == "-")) {
        std::fprintf(stderr, "tavolix-sim: --evenings-csv - and %s both want standard output (see --help)\n",
                     options.json ? "--json" : "--csv -");
        return ExitStatus::BadInput;
    }
    // Two writers on one file would spoil each other's rows. Equal texts are caught first, and
    // inputAtCsvTarget() is asked only about texts that differ. '-' is skipped, as it is not a
    // file and its clashes were handled above.
    if (!options.eveningsCsvPath.empty() && options.eveningsCsvPath != "-" &&
        (options.eveningsCsvPath == options.csvPath ||
         inputAtCsvTarget(options.eveningsCsvPath, std::vector<std::string>{options.csvPath}))) {
        std::fprintf(stderr, "tavolix-sim: --csv and --evenings-csv name the same file (see --help)\n");
        return ExitStatus::BadInput;
    }
    if (options.excel && options.csvPath.empty() && options.eveningsCsvPath.empty()) {
        std::fprintf(stderr, "tavolix-sim: --excel goes with --csv or --evenings-csv (see --help)\n");
        return ExitStatus::BadInput;
    }
    if (options.json && options.csvPath == "-") {
        std::fprintf(stderr, "tavolix-sim: --json and --csv - both want standard output (see --help)\n");
        return ExitStatus::BadInput;
    }
    // The default text passes through here too when --start-balance is not given.
    const std::optional<std::int32_t> parsedStartBalance = IntegerConversion::parse(options.startBalanceText);
    if (!parsedStartBalance) {
        std::fprintf(stderr, "tavolix-sim: --start-balance: '%s' is not an integer\n",
                     options.startBalanceText.c_str());
        return ExitStatus::BadInput;
    }
    options.startBalance = *parsedStartBalance;
    // For 'last' the id is left unset, since nothing here looks into the journal. A number typed
    // by the user has already passed eveningIdOrLast(), so its conversion succeeds.
    if (options.eveningText != LastEvening) {
        options.evening = eveningId(options.eveningText);
    }
    return std::nullopt;
}

}  // namespace tavolix
