// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Utf8Path.h"

#include "WideText.h"

namespace tavolix {

// Carries UTF-8 paths to Windows' wide calls and back through WideText, so that names outside the
// ANSI code page survive; open() returns null with errno set when _wfopen() fails.
std::filesystem::path Utf8Path::toPath(const std::string& utf8)
{
    return std::filesystem::path(WideText::fromUtf8(utf8));
}

std::string Utf8Path::text(const std::filesystem::path& path)
{
    return WideText::toUtf8(path.native());
}

std::FILE* Utf8Path::open(const std::string& utf8, const char* mode)
{
    return ::_wfopen(WideText::fromUtf8(utf8).c_str(), WideText::fromUtf8(mode).c_str());
}

}  // namespace tavolix
