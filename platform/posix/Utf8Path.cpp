// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Utf8Path.h"

namespace tavolix {

// Passes names on byte for byte, as a path here holds a narrow string itself, so even invalid
// UTF-8 comes back unchanged.
std::filesystem::path Utf8Path::toPath(const std::string& utf8)
{
    return std::filesystem::path(utf8);
}

std::string Utf8Path::text(const std::filesystem::path& path)
{
    return path.native();
}

std::FILE* Utf8Path::open(const std::string& utf8, const char* mode)
{
    return std::fopen(utf8.c_str(), mode);
}

}  // namespace tavolix
