// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataDirectory.h"

#include <cstdlib>
#include <system_error>

#include "JournalError.h"

namespace tavolix {

namespace {

std::filesystem::path absoluteVariable(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return {};
    }
    std::filesystem::path path(value);
    return path.is_absolute() ? path : std::filesystem::path();
}

}  // namespace

std::filesystem::path DataDirectory::defaultFolder()
{
    if (std::filesystem::path data = absoluteVariable("XDG_DATA_HOME"); !data.empty()) {
        return data / "tavolix";
    }
    if (std::filesystem::path home = absoluteVariable("HOME"); !home.empty()) {
        return home / ".local" / "share" / "tavolix";
    }
    return {};
}

void DataDirectory::prepare(const std::filesystem::path& folder)
{
    if (folder.empty()) {
        throw JournalError(JournalFailure::Operation::NoDataFolder, {}, 0);
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw JournalError(JournalFailure::Operation::CreateFolder, folder, error.value());
    }
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace,
                                 error);
    if (error) {
        throw JournalError(JournalFailure::Operation::SetPermissions, folder, error.value());
    }
}

}  // namespace tavolix
