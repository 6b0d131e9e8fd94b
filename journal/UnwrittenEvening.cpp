// SPDX-License-Identifier: GPL-3.0-or-later
#include "UnwrittenEvening.h"

#include <algorithm>
#include <string_view>
#include <system_error>

#include "LocalTime.h"
#include "platform/Utf8Path.h"
#include "platform/WholeFile.h"

namespace tavolix {

namespace {
constexpr std::string_view Name = "Abend-nicht-aufgezeichnet-";
constexpr std::string_view Suffix = ".txt";
// Beside each file until the next start has named it: ".NAME.neu".
constexpr std::string_view MarkSuffix = ".neu";

std::filesystem::path markOf(const std::filesystem::path& file)
{
    // Appended piece by piece: GCC 12 at -O3 (the Windows build) warns
    // falsely about "." + std::string.
    std::string name = ".";
    name += Utf8Path::text(file.filename());
    name += MarkSuffix;
    return file.parent_path() / Utf8Path::toPath(name);
}
}  // namespace

std::optional<std::filesystem::path> UnwrittenEvening::keep(const std::filesystem::path& folder,
                                                            const std::string& permanence, std::int64_t nowMs)
{
    const std::string base = std::string(Name) + LocalTime::text(nowMs, "%Y-%m-%d-%H%M%S");
    std::error_code ignored;
    std::filesystem::path file = folder / Utf8Path::toPath(base + std::string(Suffix));
    for (int n = 2; std::filesystem::exists(file, ignored); ++n) {
        file = folder / Utf8Path::toPath(base + "-" + std::to_string(n) + std::string(Suffix));
    }
    if (WholeFile::write(Utf8Path::text(file), permanence) != 0) {
        return std::nullopt;
    }
    // Without its mark the file is kept all the same, only not named.
    WholeFile::write(Utf8Path::text(markOf(file)), "");
    return file;
}

std::vector<std::filesystem::path> UnwrittenEvening::announce(const std::filesystem::path& folder)
{
    const std::string marked = "." + std::string(Name);
    std::vector<std::filesystem::path> kept;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = Utf8Path::text(entry->path().filename());
        const std::string tail = std::string(Suffix) + std::string(MarkSuffix);
        if (name.rfind(marked, 0) != 0 || name.size() <= marked.size() + tail.size()
            || name.compare(name.size() - tail.size(), tail.size(), tail) != 0) {
            continue;
        }
        const std::filesystem::path file =
            folder / Utf8Path::toPath(name.substr(1, name.size() - 1 - MarkSuffix.size()));
        std::error_code ignored;
        if (std::filesystem::exists(file, ignored)) {
            kept.push_back(file);
        }
        std::filesystem::remove(entry->path(), ignored);
    }
    // The names hold the date and time: sorted by name, oldest first.
    std::sort(kept.begin(), kept.end());
    return kept;
}

}  // namespace tavolix
