// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Terminal.h"

#include <cstdlib>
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

namespace {

// What the console had before the program changed it, given back at exit:
// the console outlives the program, and the next program in it expects its
// code page and mode.
UINT savedCodePage = 0;
HANDLE changedConsole = INVALID_HANDLE_VALUE;
DWORD savedMode = 0;

void restoreConsole()
{
    if (savedCodePage != 0) {
        ::SetConsoleOutputCP(savedCodePage);
    }
    if (changedConsole != INVALID_HANDLE_VALUE) {
        ::SetConsoleMode(changedConsole, savedMode);
    }
}

void restoreAtExit()
{
    static const bool registered = std::atexit(restoreConsole) == 0;
    (void)registered;
}

}  // namespace

void Terminal::useUtf8()
{
    const UINT before = ::GetConsoleOutputCP();
    if (before == 0 || before == CP_UTF8 || !::SetConsoleOutputCP(CP_UTF8)) {
        return;  // no console, or nothing to change
    }
    if (savedCodePage == 0) {
        savedCodePage = before;
    }
    restoreAtExit();
}

bool Terminal::erasesToLineEnd(std::FILE* stream)
{
    const auto console = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
    DWORD mode = 0;
    if (console == INVALID_HANDLE_VALUE || !::GetConsoleMode(console, &mode)) {
        return false;
    }
    if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0) {
        return true;
    }
    if (!::SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
        return false;
    }
    if (changedConsole == INVALID_HANDLE_VALUE) {
        changedConsole = console;
        savedMode = mode;
    }
    restoreAtExit();
    return true;
}

void Terminal::useParentConsole()
{
    const auto unconnected = [](DWORD which) {
        const HANDLE handle = ::GetStdHandle(which);
        return handle == nullptr || handle == INVALID_HANDLE_VALUE || ::GetFileType(handle) == FILE_TYPE_UNKNOWN;
    };
    const bool output = unconnected(STD_OUTPUT_HANDLE);
    const bool errors = unconnected(STD_ERROR_HANDLE);
    if ((!output && !errors) || !::AttachConsole(ATTACH_PARENT_PROCESS)) {
        return;  // redirected, or started without a console
    }
    if (output) {
        std::freopen("CONOUT$", "w", stdout);
    }
    if (errors) {
        std::freopen("CONOUT$", "w", stderr);
    }
    useUtf8();
}

void Terminal::plainLineEnds(std::FILE* stream)
{
    std::fflush(stream);
    ::_setmode(::_fileno(stream), _O_BINARY);
}

}  // namespace tavolix
