// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tavolix {

bool ReportOutput::print(const RunReport& report, bool json)
{
    errno = 0;
    if (json) {
        std::fprintf(stdout, "%s\n", report.json().c_str());
    } else {
        report.printText(stdout);
    }
    return written("the summary");
}

bool ReportOutput::written(const char* what)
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

double ReportOutput::secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace tavolix
