// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <string>

namespace tavolix {

// The system calls behind a file written in full or not at all: a temporary
// file beside the target, synced to the disk, then put in the target's
// place in one step. Paths are UTF-8. Failures set errno.
class FileReplacement {
public:
    // Whether `path` names something that exists and is not a plain file (a
    // device, a pipe, a folder): such a target is written to directly, never
    // replaced.
    static bool isSpecial(const std::string& path);
    // The file a symbolic link leads to, or `path` itself when it is none.
    static std::string followLink(const std::string& path);
    // Creates a new file named `prefix` followed by something unique, open
    // for writing (binary, no line-end translation) with the permissions of
    // any new file, and sets `path` to its name. Null on failure.
    static std::FILE* createTemporary(const std::string& prefix, std::string& path);
    // Writes what the system holds of the stream's file to the disk (the
    // stream itself must have been flushed).
    static bool sync(std::FILE* stream);
    // Puts the file `from` in the place of `to`, replacing `to` if it
    // exists, in one step: a reader sees the old file or the new one.
    static bool replace(const std::string& from, const std::string& to);
    static void remove(const std::string& path);
};

}  // namespace tavolix
