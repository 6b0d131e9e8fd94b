// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataDirectory.h"

#include <system_error>

#include "JournalError.h"
#include "platform/DataFolder.h"

namespace tavolix {

// Names the data folder and makes it ready for use: the path comes from DataFolder, and prepare
// turns a failing step into a JournalError with the operation, the folder and the system's error
// code.
std::filesystem::path DataDirectory::defaultFolder()
{
    return DataFolder::forTavolix();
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
    // Runs for a folder that already existed too, and replaces its whole mode, so wider rights set
    // earlier are taken away.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace,
                                 error);
    if (error) {
        throw JournalError(JournalFailure::Operation::SetPermissions, folder, error.value());
    }
}

}  // namespace tavolix
