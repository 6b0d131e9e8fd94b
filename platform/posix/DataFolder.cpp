// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DataFolder.h"

#include <cstdlib>

namespace tavolix {

namespace {

// Works out the user's data folder from the environment alone: XDG_DATA_HOME first, then HOME,
// else an empty path. Nothing is looked up or created on disk.
std::filesystem::path absoluteVariable(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return {};
    }
    std::filesystem::path path(value);
    // A relative value counts as unset: "relativ/daten" in XDG_DATA_HOME falls through to HOME.
    return path.is_absolute() ? path : std::filesystem::path();
}

}  // namespace

std::filesystem::path DataFolder::forTavolix()
{
    if (std::filesystem::path data = absoluteVariable("XDG_DATA_HOME"); !data.empty()) {
        return data / "tavolix";
    }
    if (std::filesystem::path home = absoluteVariable("HOME"); !home.empty()) {
        return home / ".local" / "share" / "tavolix";
    }
    return {};
}

const char* DataFolder::described()
{
    return "$XDG_DATA_HOME/tavolix";
}

}  // namespace tavolix
