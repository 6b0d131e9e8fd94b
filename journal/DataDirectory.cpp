// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataDirectory.h"

#include <system_error>

#include "JournalError.h"
#include "platform/DataFolder.h"

namespace tavolix {

std::filesystem::path DataDirectory::defaultFolder()
{
    return DataFolder::forTavolix();
}

void DataDirectory::prepare(const std::filesystem::path& folder)
{
    if (folder.empty()) {
        throw JournalError("no data folder: neither XDG_DATA_HOME nor HOME is set");
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw JournalError("cannot create " + folder.string() + ": " + error.message());
    }
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace,
                                 error);
    if (error) {
        throw JournalError("cannot set the permissions of " + folder.string() + ": " + error.message());
    }
}

}  // namespace tavolix
