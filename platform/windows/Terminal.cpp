// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Terminal.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <windows.h>

#include "WideText.h"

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

namespace {

// The bytes at the end of what was written that begin a character but do
// not finish it; kept for the next write of the same stream.
std::string unfinishedCharacter(std::string& text)
{
    std::size_t lead = text.size();
    while (lead > 0 && text.size() - lead < 4 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0U) == 0x80U) {
        --lead;
    }
    if (lead == 0) {
        return {};
    }
    const auto first = static_cast<unsigned char>(text[lead - 1]);
    const std::size_t length = first >= 0xF0U ? 4 : first >= 0xE0U ? 3 : first >= 0xC0U ? 2 : 1;
    if (length <= text.size() - (lead - 1)) {
        return {};
    }
    std::string rest = text.substr(lead - 1);
    text.resize(lead - 1);
    return rest;
}

}  // namespace

bool Terminal::write(std::FILE* stream, std::string_view text)
{
    const auto console = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
    DWORD mode = 0;
    if (console == INVALID_HANDLE_VALUE || !::GetConsoleMode(console, &mode)) {
        return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    }
    // What the C library still holds goes first.
    std::fflush(stream);
    static std::string carriedOut;
    static std::string carriedErrors;
    std::string& carried = stream == stderr ? carriedErrors : carriedOut;
    std::string whole = carried + std::string(text);
    carried = unfinishedCharacter(whole);
    const std::wstring wide = WideText::fromUtf8(whole);
    // In pieces: older consoles refuse a single write of much more than
    // 32 KiB.
    constexpr std::size_t Piece = 8192;
    for (std::size_t at = 0; at < wide.size(); at += Piece) {
        const auto size = static_cast<DWORD>(std::min(Piece, wide.size() - at));
        DWORD written = 0;
        if (!::WriteConsoleW(console, wide.data() + at, size, &written, nullptr) || written != size) {
            return false;
        }
    }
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
