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
    return !reader.reportFailure(stderr, path);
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
