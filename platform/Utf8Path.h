// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace tavolix {

// File names as the program holds them in text: UTF-8. The one way between
// such text and std::filesystem::path. A path built straight from a narrow
// string goes through the C library's locale on Windows, byte by byte, and
// "C:\Users\Jürgen" comes back as "C:\Users\JÃ¼rgen"; a path's text from
// anywhere else may be in the old code page. On Linux a file name is bytes
// and stays as it is.
class Utf8Path {
public:
    static std::filesystem::path toPath(const std::string& utf8);
    static std::string text(const std::filesystem::path& path);
    // std::fopen for a file named in UTF-8 (Windows' fopen reads the name
    // in the old code page).
    static std::FILE* open(const std::string& utf8, const char* mode);
};

}  // namespace tavolix
