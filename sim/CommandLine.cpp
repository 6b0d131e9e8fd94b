// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Catalogue.h"
#include "ExitStatus.h"
#include "ParseErrorText.h"
#include "RowsTarget.h"
#include "core/IntegerConversion.h"
#include "platform/DataFolder.h"
#include "platform/Terminal.h"

namespace tavolix {

namespace {

constexpr const char* LastEvening = "last";

const char* tr(Text id)
{
    return Catalogue::text(id);
}

// An evening's id (a whole number from 1) or "last".
std::optional<std::int64_t> eveningId(const std::string& text)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // All of the text must be used up: "12x" stops at the "x" and is refused. from_chars accepts a
    // minus, so "-3" does parse and falls to the test for less than 1.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1) {
        return std::nullopt;
    }
    return value;
}

CLI::Validator eveningIdOrLast()
{
    // CLI11 takes the returned string as the error message, an empty one as acceptance.
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (text != LastEvening && !eveningId(text)) {
                return Catalogue::format(Text::NotEveningId, text.c_str());
            }
            return {};
        },
        "", "EveningId");
}

// Whole decimal numbers from `least` to `most`: CLI11's own conversion
// would let a sign, a hexadecimal form or an out-of-range value through.
CLI::Validator wholeNumber(std::uint64_t least, std::uint64_t most = UINT64_MAX)
{
    // The bounds are captured by value, as the check runs in app.parse(), long after this function
    // has returned. from_chars for an unsigned type takes no sign, and a number beyond 64 bits
    // comes back as an error, so neither can wrap round into the range.
    return CLI::Validator(
        [least, most](std::string& text) -> std::string {
            std::uint64_t value = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < least ||
                value > most) {
                return Catalogue::format(Text::NotWholeNumber, text.c_str(), std::to_string(least).c_str(),
                                         std::to_string(most).c_str());
            }
            return {};
        },
        "", "WholeNumber");
}

}  // namespace

// Each option is bound to a field of `options`, which app.parse() fills after the option's own
// check. The needs() and excludes() rules cover what CLI11 can tell from the presence of options
// alone; check() does the rest. After a refusal `options` may be partly filled and is not to be
// used.
std::optional<int> CommandLine::parse(int argc, char** argv, SimOptions& options)
{
    CLI::App app{tr(Text::HelpDescription), "tavolix-sim"};
    auto formatter = std::make_shared<CLI::Formatter>();
    // The first arguments are CLI11's own keys and stay English; only the second ones are shown.
    formatter->label("Usage", tr(Text::LabelUsage));
    formatter->label("OPTIONS", tr(Text::LabelOptionsInUsage));
    formatter->label("Positionals", tr(Text::LabelPositionals));
    formatter->label("Needs", tr(Text::LabelNeeds));
    formatter->label("Excludes", tr(Text::LabelExcludes));
    app.formatter(formatter);
    // Has to come before the options are added: CLI11 copies these defaults into an option when it
    // is created. The help flag is set anew after it for the same reason.
    app.option_defaults()->group(tr(Text::GroupOptions));
    app.set_help_flag("-h,--help", tr(Text::OptionHelp));
    // The same options on every system: "/" starts a path, never an option,
    // also on Windows.
    app.allow_windows_style_options(false);
    const char* file = tr(Text::PlaceholderFile);
    // The pointers returned here and below are kept for the rules between options further down.
    // The value stays text until check() converts it.
    auto* startBalance =
        app.add_option("--start-balance", options.startBalanceText, tr(Text::OptionStartBalance))->option_text("B");
    auto* csv = app.add_option("--csv", options.csvPath, tr(Text::OptionCsv))->option_text(file);
    auto* random = app.add_option("--random", options.randomCoups, tr(Text::OptionRandom))
                       ->option_text("N")
                       ->check(wholeNumber(1));
    app.add_option("--sessions", options.sessions, tr(Text::OptionSessions))
        ->option_text("M")
        ->check(wholeNumber(1))
        ->needs(random);
    app.add_option("--seed", options.seed, tr(Text::OptionSeed))->option_text("S")->check(wholeNumber(0))->needs(random);
    app.add_option("--threads", options.threads, tr(Text::OptionThreads))
        ->option_text("T")
        ->check(wholeNumber(1, 1024))
        ->needs(random);
    auto* evenings = app.add_flag("--evenings", options.listEvenings, tr(Text::OptionEvenings));
    auto* evening = app.add_option("--evening", options.eveningText, tr(Text::OptionEvening))
                        ->option_text("ID")
                        ->check(eveningIdOrLast());
    app.add_option("--data-dir", options.dataDir, Catalogue::format(Text::OptionDataDir, DataFolder::described()))
        ->option_text(tr(Text::PlaceholderFolder));
    // The upper bound keeps the amount within a signed 64-bit number; the same holds for --target.
    auto* stopLoss = app.add_option("--stop-loss", options.stopLoss, tr(Text::OptionStopLoss))
                         ->option_text("L")
                         ->check(wholeNumber(1, INT64_MAX));
    auto* target = app.add_option("--target", options.target, tr(Text::OptionTarget))
                       ->option_text("T")
                       ->check(wholeNumber(1, INT64_MAX));
    auto* eveningLength = app.add_option("--evening-length", options.eveningLength, tr(Text::OptionEveningLength))
                              ->option_text("N")
                              ->check(wholeNumber(1));
    auto* eveningsCsv =
        app.add_option("--evenings-csv", options.eveningsCsvPath, tr(Text::OptionEveningsCsv))->option_text(file);
    auto* excel = app.add_flag("--excel", options.excel, tr(Text::OptionExcel));
    auto* figures = app.add_flag("--figures", options.figures, tr(Text::OptionFigures));
    // transform() and not check(), because the text itself is changed: "all" becomes "0" before
    // CLI11 converts it for options.span. The other three values pass as they are.
    app.add_option("--span", options.span, tr(Text::OptionSpan))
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
                return Catalogue::format(Text::NotSpan, text.c_str());
            },
            "", "Span"))
        ->needs(figures);
    app.add_flag("--json", options.json, tr(Text::OptionJson));
    app.add_flag("--quiet", options.quiet, tr(Text::OptionQuiet));
    app.set_version_flag("--version", "tavolix-sim " TAVOLIX_VERSION, tr(Text::OptionVersion));
    // The positional's name is itself translated, so the rules below go by pointer and not by
    // name.
    auto* files = app.add_option(tr(Text::PositionalFiles), options.files, tr(Text::OptionFiles))->type_name(file);
    app.add_flag("--newest-first", options.newestFirst, tr(Text::OptionNewestFirst))->needs(files);
    // CLI11 enters an exclusion on both sides, so each pair needs stating just once, whichever
    // option comes first on the command line.
    random->excludes(files)->excludes(csv);
    evening->excludes(files)->excludes(random)->excludes(startBalance);
    // The limits and the CSV of evenings belong to played results; the two options that name
    // recorded evenings refuse them all.
    for (CLI::Option* limit : {stopLoss, target, eveningLength, eveningsCsv}) {
        evening->excludes(limit);
        evenings->excludes(limit);
    }
    eveningLength->excludes(random);
    // --evening and the files are not in this list: they can be given together with --figures.
    for (CLI::Option* other :
         {random, csv, evenings, startBalance, stopLoss, target, eveningLength, eveningsCsv, excel}) {
        figures->excludes(other);
    }
    evenings->excludes(files)->excludes(random)->excludes(startBalance)->excludes(csv)->excludes(evening);
    app.footer(tr(Text::HelpFooter));
    // CLI11 reports help and version by exceptions derived from ParseError, so their handlers must
    // stand before the general one, which would otherwise refuse them as bad input.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // Flushed here so that a write error that only shows when the buffer is emptied, such as a
        // full disk, still reaches the exit status.
        return Terminal::write(stdout, app.help()) && std::fflush(stdout) == 0 ? ExitStatus::Done
                                                                                : ExitStatus::OutputFailed;
    } catch (const CLI::CallForVersion& e) {
        return Terminal::write(stdout, std::string(e.what()) + "\n") && std::fflush(stdout) == 0
                   ? ExitStatus::Done
                   : ExitStatus::OutputFailed;
    } catch (const CLI::ParseError& e) {
        Catalogue::print(stderr, Text::Refused, ParseErrorText::of(e).c_str());
        return ExitStatus::BadInput;
    }

    return check(options);
}

// The tests run in order and the first that fails gives the one line on standard error. Values are
// converted last, after the combinations have passed.
std::optional<int> CommandLine::check(SimOptions& options)
{
    const bool fromJournal = options.fromJournal();
    if (options.files.empty() && options.randomCoups == 0 && !fromJournal) {
        Catalogue::print(stderr, Text::NoInput);
        return ExitStatus::BadInput;
    }
    if (options.dataDir && !fromJournal) {
        Catalogue::print(stderr, Text::DataDirAlone);
        return ExitStatus::BadInput;
    }
    // Keeps sessions times coups within 64 bits by dividing instead of multiplying: with 2^32
    // coups the quotient is 2^32 - 1, so 2^32 sessions are refused and one fewer passes. Without
    // --random the coups are 0; max() then avoids a division by zero and the test cannot fail.
    if (options.sessions > UINT64_MAX / std::max<std::uint64_t>(options.randomCoups, 1)) {
        Catalogue::print(stderr, Text::TooManyCoups);
        return ExitStatus::BadInput;
    }
    // "-" is standard output, which can carry only one of these outputs. When both others ask for
    // it, the message names --json.
    if (options.eveningsCsvPath == "-" && (options.json || options.csvPath == "-")) {
        Catalogue::print(stderr, Text::BothWantStandardOutput, options.json ? "--json" : "--csv -");
        return ExitStatus::BadInput;
    }
    // Comparing the texts finds only the same spelling; inputAtCsvTarget() is asked as well, with
    // the --csv path in the place of an input. "-" is left out, being no file.
    if (!options.eveningsCsvPath.empty() && options.eveningsCsvPath != "-" &&
        (options.eveningsCsvPath == options.csvPath ||
         inputAtCsvTarget(options.eveningsCsvPath, std::vector<std::string>{options.csvPath}))) {
        Catalogue::print(stderr, Text::SameCsvFile);
        return ExitStatus::BadInput;
    }
    // Either CSV will do. needs() would demand each option it is given, so this is tested by hand.
    if (options.excel && options.csvPath.empty() && options.eveningsCsvPath.empty()) {
        Catalogue::print(stderr, Text::ExcelAlone);
        return ExitStatus::BadInput;
    }
    if (options.json && options.csvPath == "-") {
        Catalogue::print(stderr, Text::JsonAndCsvStandardOutput);
        return ExitStatus::BadInput;
    }
    // Also runs when --start-balance is not given, so the default text in SimOptions must itself
    // parse.
    const std::optional<std::int32_t> parsedStartBalance = IntegerConversion::parse(options.startBalanceText);
    if (!parsedStartBalance) {
        Catalogue::print(stderr, Text::StartBalanceNotInteger, options.startBalanceText.c_str());
        return ExitStatus::BadInput;
    }
    options.startBalance = *parsedStartBalance;
    // For "last" options.evening is left as it is. Otherwise the text has passed the validator, or
    // is empty when no evening was asked for, which gives none.
    if (options.eveningText != LastEvening) {
        options.evening = eveningId(options.eveningText);
    }
    return std::nullopt;
}

}  // namespace tavolix
