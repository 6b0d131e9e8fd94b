// SPDX-License-Identifier: GPL-3.0-or-later
#include "FiguresCommand.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Catalogue.h"
#include "ExitStatus.h"
#include "FiguresReport.h"
#include "PermanenceInput.h"
#include "ReportOutput.h"
#include "platform/Terminal.h"
#include "platform/Utf8Path.h"

namespace tavolix {

namespace {

// Appends the numbers of `path` ('-': standard input), oldest first; false
// after a line on standard error. What the file may still be wrong about
// goes to standard error too.
bool readNumbers(const std::string& path, bool newestFirst, std::vector<Number>& numbers)
{
    const std::string shownName = path == "-" ? Catalogue::text(Text::StandardInputName) : path;
    PermanenceInput input;
    const bool read = input.read(path, newestFirst);
    input.report(stderr, shownName);
    if (!read) {
        return false;
    }
    numbers.insert(numbers.end(), input.numbers.begin(), input.numbers.end());
    return true;
}

}  // namespace

int FiguresCommand::files(const SimOptions& options)
{
    std::vector<Number> numbers;
    for (const std::string& path : options.files) {
        if (!readNumbers(path, options.newestFirst, numbers)) {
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
        Terminal::write(stdout, FiguresReport::json(figures) + "\n");
    } else {
        FiguresReport::printText(stdout, figures);
    }
    return ReportOutput::written(Text::CannotWriteFigures) ? ExitStatus::Done : ExitStatus::OutputFailed;
}

}  // namespace tavolix
