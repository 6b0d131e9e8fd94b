// SPDX-License-Identifier: GPL-3.0-or-later
#include "FiguresCommand.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ExitStatus.h"
#include "FiguresReport.h"
#include "PermanenceReader.h"
#include "ReportOutput.h"
#include "platform/Utf8Path.h"

namespace tavolix {

namespace {

// Appends the numbers of `path` ('-': standard input); false after a line
// on standard error.
bool readNumbers(const std::string& path, std::vector<Number>& numbers)
{
    const bool standardInput = path == "-";
    std::FILE* file = standardInput ? stdin : Utf8Path::open(path, "rb");
    if (file == nullptr) {
        std::fprintf(stderr, "tavolix-sim: cannot open '%s': %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    PermanenceReader reader(file);
    std::array<Number, 4096> batch{};
    std::size_t count = 0;
    while ((count = reader.read(batch)) > 0) {
        numbers.insert(numbers.end(), batch.begin(), batch.begin() + static_cast<std::ptrdiff_t>(count));
    }
    if (!standardInput) {
        std::fclose(file);
    }
    if (reader.readError() != 0) {
        std::fprintf(stderr, "tavolix-sim: cannot read '%s': %s\n", path.c_str(), std::strerror(reader.readError()));
        return false;
    }
    if (reader.utf16()) {
        std::fprintf(stderr, "tavolix-sim: '%s' is UTF-16 text; save it as UTF-8 and try again\n", path.c_str());
        return false;
    }
    if (const auto& bad = reader.badToken()) {
        std::fprintf(stderr, "%s:%llu: '%s' is not a roulette number (0-36)\n", path.c_str(),
                     static_cast<unsigned long long>(bad->line), bad->text.c_str());
        return false;
    }
    return true;
}

}  // namespace

int FiguresCommand::files(const SimOptions& options)
{
    std::vector<Number> numbers;
    for (const std::string& path : options.files) {
        if (!readNumbers(path, numbers)) {
            return ExitStatus::BadInput;
        }
    }
    return print(numbers, options);
}

int FiguresCommand::print(std::span<const Number> numbers, const SimOptions& options)
{
    const SpanFigures figures = SpanFigures::of(numbers, options.span);
    errno = 0;
    if (options.json) {
        std::fprintf(stdout, "%s\n", FiguresReport::json(figures).c_str());
    } else {
        FiguresReport::printText(stdout, figures);
    }
    return ReportOutput::written("the figures") ? ExitStatus::Done : ExitStatus::OutputFailed;
}

}  // namespace tavolix
