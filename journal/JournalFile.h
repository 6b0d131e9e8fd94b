// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;

namespace tavolix {

// The journal's SQLite file on disk: opening it, telling whether it is
// damaged, and setting a damaged one aside. Throws JournalError.
class JournalFile {
public:
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    using Database = std::unique_ptr<sqlite3, Closer>;

    // `file` with `suffix` added to its name ("-wal", "-shm").
    static std::filesystem::path withSuffix(const std::filesystem::path& file, const std::string& suffix);
    // Whether something of that name is there (errors count as "no").
    static bool exists(const std::filesystem::path& path);

    // Opens `name` (UTF-8, or a URI with `flags`) with sqlite3_open_v2's `flags`, extended result codes on and a
    // short busy timeout.
    static Database open(const std::string& name, int flags);
    // Opens the file for reading without creating anything beside it. While
    // no program has it open there is no -wal and no -shm, and the file is
    // read as immutable (SQLite then neither locks it nor creates a -shm);
    // otherwise through the -wal and -shm that are there.
    static Database openForReading(const std::filesystem::path& file);

    // The "damaged" verdict: the file is not SQLite, or its quick check
    // finds errors. Other failures (locked, unreadable) are no verdict and
    // throw.
    static std::optional<std::string> damage(sqlite3* db);

    // Moves the file and its -wal and -shm aside as
    // "evenings.sqlite3.damaged-YYYYMMDD-HHMMSS" (local time; a number
    // after it when that name is taken); never deletes anything. Returns
    // the new name.
    static std::filesystem::path keepDamaged(const std::filesystem::path& file);

    // Creates the file with mode 0600 before SQLite sees it (SQLite gives
    // its -wal and -shm the same mode), whatever the umask.
    static void create(const std::filesystem::path& file);
};

}  // namespace tavolix
