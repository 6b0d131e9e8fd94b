// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileTime.h"

#include <windows.h>

namespace tavolix {

// Gives a file's last write time as one count of 100-nanosecond steps since 1601, or nothing when
// its attributes cannot be read.
std::optional<std::int64_t> FileTime::modified(const std::filesystem::path& file)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data)) {
        return std::nullopt;
    }
    // Widened before the shift, which a 32-bit value could not take: high 1 and low 5 give
    // 4294967301.
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32)
                                     | data.ftLastWriteTime.dwLowDateTime);
}

}  // namespace tavolix
