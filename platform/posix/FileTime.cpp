// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileTime.h"

#include <sys/stat.h>

namespace tavolix {

// Joins stat's seconds and nanoseconds into one count since 1970: 2 s and 5 ns give 2'000'000'005.
std::optional<std::int64_t> FileTime::modified(const std::filesystem::path& file)
{
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
}

}  // namespace tavolix
