// SPDX-License-Identifier: GPL-3.0-or-later
#include "WideText.h"

#include <windows.h>

namespace tavolix {

// Converts between UTF-8 and UTF-16 with two calls each way: the first, given no buffer, returns
// the length, and the second fills a string of that size.
std::wstring WideText::fromUtf8(const std::string& text)
{
    // Windows' conversion calls fail on a length of zero, so empty text returns early.
    if (text.empty()) {
        return {};
    }
    // The length is passed explicitly, so no terminator is counted: "ä" has two bytes and gives a
    // size of 1.
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

std::string WideText::toUtf8(const std::wstring& text)
{
    if (text.empty()) {
        return {};
    }
    const int size =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), size, nullptr,
                          nullptr);
    return narrow;
}

}  // namespace tavolix
