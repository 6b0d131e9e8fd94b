// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Terminal.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace tavolix {

bool Terminal::isTerminal(std::FILE* stream)
{
    return ::_isatty(::_fileno(stream)) != 0;
}

bool Terminal::sameTerminal(std::FILE* a, std::FILE* b)
{
    // A process has at most one console.
    return isTerminal(a) && isTerminal(b);
}

void Terminal::useUtf8()
{
    ::SetConsoleOutputCP(CP_UTF8);
}

void Terminal::plainLineEnds(std::FILE* stream)
{
    std::fflush(stream);
    ::_setmode(::_fileno(stream), _O_BINARY);
}

}  // namespace tavolix
