// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileReplacement.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace tavolix {

// Carries out the steps of replacing a file with POSIX calls. createTemporary() gives an open
// stream and its name; the caller writes, flushes and syncs it, then passes the name to replace()
// or remove(). isSpecial() looks through links, so a link to a device is special, while a missing
// path is not.
bool FileReplacement::isSpecial(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

std::string FileReplacement::followLink(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        char resolved[PATH_MAX];
        // A link that cannot be resolved, such as one to a missing file, gives `path` back.
        if (::realpath(path.c_str(), resolved) != nullptr) {
            return resolved;
        }
    }
    return path;
}

std::FILE* FileReplacement::createTemporary(const std::string& prefix, std::string& path)
{
    std::string pattern = prefix + "XXXXXX";
    // mkstemp writes the unique characters over the six X, so `pattern` then holds the real name.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        return nullptr;
    }
    std::FILE* stream = ::fdopen(fd, "w");
    if (stream == nullptr) {
        // close and unlink may change errno, which the caller reads.
        const int saved = errno;
        ::close(fd);
        ::unlink(pattern.c_str());
        errno = saved;
        return nullptr;
    }
    // mkstemp makes the file readable by its owner only; the target gets the
    // permissions of any new file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    path = pattern;
    return stream;
}

bool FileReplacement::sync(std::FILE* stream)
{
    return ::fsync(::fileno(stream)) == 0;
}

bool FileReplacement::replace(const std::string& from, const std::string& to)
{
    return ::rename(from.c_str(), to.c_str()) == 0;
}

void FileReplacement::remove(const std::string& path)
{
    ::unlink(path.c_str());
}

}  // namespace tavolix
