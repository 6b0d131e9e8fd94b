// SPDX-License-Identifier: GPL-3.0-or-later
#include "WholeFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "FileReplacement.h"
#include "Utf8Path.h"

namespace tavolix {

// Writes the bytes to a new file in the target's own folder, then renames it over the target,
// which keeps its old content until then. The first step to fail gives the errno value returned,
// and the replacement is skipped. The temporary file is then removed.
std::string WholeFile::temporaryPrefix(const std::string& target)
{
    // "out/rows.csv" splits into "out/" and "rows.csv" and gives "out/.rows.csv.tmp."; a bare name
    // has an empty folder part.
    const std::size_t slash = target.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    return folder + "." + name + ".tmp.";
}

int WholeFile::write(const std::string& path, std::string_view bytes)
{
    std::error_code ignored;
    if (std::filesystem::is_directory(Utf8Path::toPath(path), ignored)) {
        return EISDIR;
    }
    // Through a symbolic link, the file it points to is replaced.
    const std::string target = FileReplacement::followLink(path);
    std::string temporary;
    std::FILE* stream = FileReplacement::createTemporary(temporaryPrefix(target), temporary);
    if (stream == nullptr) {
        return errno != 0 ? errno : EIO;
    }
    // Cleared so that a failure that sets no errno becomes EIO, not a stale value.
    errno = 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size()
                         && std::fflush(stream) == 0 && FileReplacement::sync(stream);
    int error = written ? 0 : (errno != 0 ? errno : EIO);
    // The stream is closed even after a failed write, whose error is kept.
    if (std::fclose(stream) != 0 && error == 0) {
        error = errno != 0 ? errno : EIO;
    }
    if (error == 0 && !FileReplacement::replace(temporary, target)) {
        error = errno != 0 ? errno : EIO;
    }
    if (error != 0) {
        FileReplacement::remove(temporary);
    }
    return error;
}

}  // namespace tavolix
