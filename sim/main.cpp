// tavolix-sim: plays the 2/3-law game over permanence files.

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Backtest.h"
#include "CsvWriter.h"
#include "OutputFile.h"
#include "Summary.h"
#include "core/IntegerConversion.h"

namespace {

constexpr int BadInput = 2;
constexpr int OutputFailed = 1;

}  // namespace

int main(int argc, char** argv)
{
    using namespace tavolix;

    CLI::App app{"Plays the 2/3-law game of Tavolix over permanence files and reports the result.",
                 "tavolix-sim"};
    std::string startBalanceText = "1000";
    std::string csvPath;
    std::vector<std::string> files;
    app.add_option("--start-balance", startBalanceText, "Start balance in pieces (default 1000)");
    app.add_option("--csv", csvPath, "Write one row per coup to FILE ('-' for standard output)")
        ->option_text("FILE");
    app.add_option("files", files, "Permanence files: numbers 0-36 separated by commas, semicolons, "
                                   "blanks or line breaks, '#' comments; '-' reads standard input")
        ->required()
        ->type_name("FILE");
    app.footer("Example:\n  tavolix-sim ../shared/permanences/wiesbaden_t1.txt\n"
               "  tavolix-sim --csv coups.csv --start-balance 500 day1.txt day2.txt");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "tavolix-sim: %s (see --help)\n", e.what());
        return BadInput;
    }

    const std::optional<std::int32_t> startBalance = IntegerConversion::parse(startBalanceText);
    if (!startBalance) {
        std::fprintf(stderr, "tavolix-sim: --start-balance: '%s' is not an integer\n", startBalanceText.c_str());
        return BadInput;
    }

    OutputFile csvFile;
    std::unique_ptr<CsvWriter> csv;
    if (!csvPath.empty()) {
        std::FILE* out = stdout;
        if (csvPath != "-") {
            if (!csvFile.open(csvPath)) {
                std::fprintf(stderr, "tavolix-sim: cannot write '%s': %s\n", csvPath.c_str(), std::strerror(errno));
                return OutputFailed;
            }
            out = csvFile.stream();
        }
        csv = std::make_unique<CsvWriter>(out);
        csv->header();
    }

    Backtest backtest(*startBalance);
    for (const std::string& file : files) {
        if (!backtest.playFile(file, csv.get(), stderr)) {
            return BadInput;  // csvFile removes its temporary file
        }
    }

    if (csv) {
        const bool written = csv->flush() && (csvPath == "-" || csvFile.commit());
        if (!written) {
            const int error = errno;
            std::fprintf(stderr, "tavolix-sim: cannot write '%s': %s\n", csvPath.c_str(),
                         std::strerror(error != 0 ? error : EIO));
            return OutputFailed;
        }
    } else {
        Summary::print(stdout, backtest.statistics());
        if (std::fflush(stdout) != 0) {
            std::fprintf(stderr, "tavolix-sim: cannot write the summary: %s\n", std::strerror(errno));
            return OutputFailed;
        }
    }
    return 0;
}
