// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

namespace tavolix {

// A new file for the user's own data, readable and writable by its owner
// only, whatever the umask (on Windows the user's data folder already
// belongs to the user alone).
class PrivateFile {
public:
    enum class Result { Created, Exists, CreateFailed, PermissionsFailed };
    // Creates `file` empty unless something of that name exists; `error`
    // gets the errno value of a failure.
    static Result create(const std::filesystem::path& file, int& error);
};

}  // namespace tavolix
