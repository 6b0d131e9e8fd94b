// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdarg>
#include <string>

#include "platform/Terminal.h"

namespace tavolix {

// Formats in two passes, one to measure and one to fill, then hands the text to write().
bool Terminal::print(std::FILE* stream, const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list again;
    // The measuring pass uses up `arguments`, so the filling pass needs its own copy.
    va_copy(again, arguments);
    const int size = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    if (size < 0) {
        va_end(again);
        return false;
    }
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    text.pop_back();
    return write(stream, text);
}

}  // namespace tavolix
