// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Terminal.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace tavolix {

// Tells whether streams lead to a terminal, and to the same one, and writes text to them byte for
// byte.
bool Terminal::isTerminal(std::FILE* stream)
{
    return ::isatty(::fileno(stream)) == 1;
}

bool Terminal::sameTerminal(std::FILE* a, std::FILE* b)
{
    struct stat first {};
    struct stat second {};
    if (!isTerminal(a) || !isTerminal(b) || ::fstat(::fileno(a), &first) != 0 ||
        ::fstat(::fileno(b), &second) != 0) {
        return false;
    }
    // /dev/tty is whichever terminal controls the process.
    const dev_t controllingTerminal = makedev(5, 0);
    // st_rdev is the number of the device itself. One opened as /dev/tty shows 5:0 rather than the
    // real terminal's number, so 5:0 on either side counts as a match.
    return first.st_rdev == second.st_rdev || first.st_rdev == controllingTerminal ||
           second.st_rdev == controllingTerminal;
}

void Terminal::useUtf8() {}

bool Terminal::write(std::FILE* stream, std::string_view text)
{
    // The stream may buffer, so true does not yet mean the bytes have left the program.
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

bool Terminal::erasesToLineEnd(std::FILE*)
{
    return true;
}

void Terminal::plainLineEnds(std::FILE*) {}

void Terminal::useParentConsole() {}

}  // namespace tavolix
