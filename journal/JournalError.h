// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace tavolix {

// What went wrong with the journal, as plain facts: the window builds a
// sentence in the player's language from them, the simulator prints what().
struct JournalFailure {
    enum class Operation {
        Other,             // nothing more known than the English text
        NoDataFolder,      // neither XDG_DATA_HOME nor HOME gives a folder
        CreateFolder,      // path: the folder
        SetPermissions,    // path: the folder or file
        CreateFile,        // path: the file
        OpenFile,          // path: the file
        ReadWrite,         // reading or writing the file failed
        OpenLock,          // path: a lock file
        NotARegularFile,   // path: a lock file that is a FIFO, a device, a folder...
        Lock,              // path: a lock file
        Rename,            // path: the damaged file that was to be set aside
        Busy,              // another program holds the file locked too long
        Damaged,           // the file is damaged
        NewerVersion,      // written by a newer version of the program
        ReadOnlyFolder,    // path: the folder, which cannot be written (a read-only medium): its evenings are read,
                           // nothing new is recorded
    };

    Operation operation = Operation::Other;
    std::filesystem::path path;
    int errorNumber = 0;  // errno, when the system said why; else 0

    bool operator==(const JournalFailure&) const = default;
};

// A journal operation that failed: the folder or the file could not be
// created or written, the file was locked too long, the disk is full.
// what() says why, in English (from the system or from SQLite); failure()
// holds the facts for a message in German.
class JournalError : public std::runtime_error {
public:
    explicit JournalError(const std::string& reason) : std::runtime_error(reason) {}
    JournalError(const std::string& reason, JournalFailure failure)
        : std::runtime_error(reason), failure_(std::move(failure))
    {
    }
    // "cannot <what the operation does> <path>: <strerror>".
    JournalError(JournalFailure::Operation operation, const std::filesystem::path& path, int errorNumber);

    const JournalFailure& failure() const { return failure_; }

private:
    JournalFailure failure_;
};

}  // namespace tavolix
