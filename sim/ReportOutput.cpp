// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportOutput.h"

#include "Catalogue.h"
#include "platform/Terminal.h"

#include <cerrno>
#include <cstdio>

namespace tavolix {

bool ReportOutput::print(const RunReport& report, bool json)
{
    errno = 0;
    if (json) {
        Terminal::write(stdout, report.json() + "\n");
    } else {
        report.printText(stdout);
    }
    return written(Text::CannotWriteSummary);
}

bool ReportOutput::written(Text failure)
{
    // A write that failed before the flush (a line-buffered or unbuffered
    // standard output writes as it goes) leaves only the error flag behind.
    const bool flushed = std::fflush(stdout) == 0;
    if (!flushed || std::ferror(stdout) != 0) {
        const int error = errno;
        Catalogue::print(stderr, failure, Catalogue::systemError(error != 0 ? error : EIO).c_str());
        return false;
    }
    return true;
}

double ReportOutput::secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace tavolix
