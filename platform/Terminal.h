// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <string_view>

namespace tavolix {

// The terminal a command-line program writes to.
class Terminal {
public:
    // Whether `stream` goes to a terminal (a console on Windows).
    static bool isTerminal(std::FILE* stream);
    // Whether both streams go to the same terminal (/dev/tty counts as the
    // same as any), so that what one writes lands in the middle of a line
    // the other draws.
    static bool sameTerminal(std::FILE* a, std::FILE* b);
    // Makes the terminal show the program's UTF-8 output as such (Windows'
    // console otherwise reads it in an old code page, which is given back
    // to the console when the program ends); nothing elsewhere.
    static void useUtf8();
    // Writes `text`, UTF-8, to `stream`; false when that failed. A console
    // on Windows gets it through the console's wide-character call, so that
    // "Jürgen" shows as such whatever the console's code page (a character
    // split between two writes is put together first); a pipe or a file,
    // and every stream elsewhere, gets the UTF-8 bytes as they are.
    static bool write(std::FILE* stream, std::string_view text);
    // write() of a printf-style text.
    static bool print(std::FILE* stream, const char* format, ...)
#if defined(__MINGW_PRINTF_FORMAT)
        __attribute__((format(__MINGW_PRINTF_FORMAT, 2, 3)))  // the C99 printf of mingw
#elif defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    // Whether the terminal of `stream` understands "\033[K" (erase to the
    // end of the line). Windows' console does once asked to, from Windows 10
    // on (and has its mode given back at the end); an older one would show
    // "←[K", and the caller overwrites with blanks instead.
    static bool erasesToLineEnd(std::FILE* stream);
    // Lets `stream` write its line ends as the program writes them ("\n"):
    // Windows' C library otherwise puts "\r" before each in a text stream,
    // so that rows sent to standard output would differ from the same rows
    // written to a file. Nothing elsewhere.
    static void plainLineEnds(std::FILE* stream);
    // For a windowed program's few lines (--version, --help): on Windows
    // such a program has no console, so what it prints would be lost when
    // it is started from one; its standard output and error go to the
    // console it was started from, unless they are redirected. Nothing
    // elsewhere.
    static void useParentConsole();
};

}  // namespace tavolix
