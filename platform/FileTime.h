// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace tavolix {

// When a file was last written, as finely as the file system keeps it.
// std::filesystem gives whole seconds on Windows (mingw-w64's C++ library
// asks the C library's stat), too coarse to tell a file written again
// within the same second from the file as it was.
class FileTime {
public:
    // In the system's own units (nanoseconds on Linux, 100 ns on Windows),
    // comparable between files of one system; none when the file cannot be
    // looked at.
    static std::optional<std::int64_t> modified(const std::filesystem::path& file);
};

}  // namespace tavolix
