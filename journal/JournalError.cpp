// SPDX-License-Identifier: GPL-3.0-or-later
#include "JournalError.h"

#include <cstring>

#include "platform/Utf8Path.h"

namespace tavolix {

namespace {

// Turns the facts of a failed journal operation into the English text of what(), while the
// constructor below keeps the same facts for failure(). Cases that break leave the start of a
// sentence, to which the path and the system's reason are added; cases that return give the whole
// sentence and leave errorNumber out of it.
std::string englishReason(JournalFailure::Operation operation, const std::filesystem::path& path, int errorNumber)
{
    using Operation = JournalFailure::Operation;
    std::string text;
    switch (operation) {
    case Operation::NoDataFolder:
        // There is no folder to name here, so the path is not used.
        return "no data folder: neither XDG_DATA_HOME nor HOME is set";
    case Operation::CreateFolder:
    case Operation::CreateFile:
        text = "cannot create ";
        break;
    case Operation::SetPermissions:
        text = "cannot set the permissions of ";
        break;
    case Operation::OpenFile:
    case Operation::OpenLock:
        text = "cannot open ";
        break;
    case Operation::ReadWrite:
        text = "cannot read or write ";
        break;
    case Operation::NotARegularFile:
        return Utf8Path::text(path) + " is not a regular file; a lock file must be one";
    case Operation::Lock:
        text = "cannot lock ";
        break;
    case Operation::Rename:
        text = "cannot set aside the damaged ";
        break;
    case Operation::Busy:
        return Utf8Path::text(path) + " is locked by another program";
    case Operation::Damaged:
        return Utf8Path::text(path) + " is damaged";
    case Operation::NewerVersion:
        return Utf8Path::text(path) + " was written by a newer version of Tavolix";
    case Operation::ReadOnlyFolder:
        text = "nothing new is recorded: the evenings are only read, as it cannot write into ";
        break;
    case Operation::Other:
        text = "cannot use ";
        break;
    }
    text += Utf8Path::text(path);
    // Zero means the system gave no reason, and the text ends with the path. OpenFile on /a/b with
    // ENOENT gives "cannot open /a/b: No such file or directory" on Linux; with 0 it is "cannot
    // open /a/b".
    if (errorNumber != 0) {
        text += std::string(": ") + std::strerror(errorNumber);
    }
    return text;
}

}  // namespace

JournalError::JournalError(JournalFailure::Operation operation, const std::filesystem::path& path, int errorNumber)
    : std::runtime_error(englishReason(operation, path, errorNumber)), failure_{operation, path, errorNumber}
{
}

}  // namespace tavolix
