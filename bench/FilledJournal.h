// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include <sqlite3.h>

#include "journal/EveningJournal.h"

namespace tavolix::bench {

// A benchmark's journal: made by EveningJournal (its schema), then filled
// with plain SQLite in one transaction. Through EveningJournal::append()
// each coup would be a transaction of its own, and millions of them would
// take hours to write.
struct FilledJournal {
    // Fails with the statement's name and SQLite's message.
    static void check(int rc, sqlite3* db, const char* what)
    {
        if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
            throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
        }
    }

    // The journal of `folder`, made when missing, opened past EveningJournal;
    // the caller closes it.
    static sqlite3* open(const std::filesystem::path& folder)
    {
        {
            EveningJournal::Opened opened = EveningJournal::open(folder);
            if (!opened.journal) {
                throw std::runtime_error("cannot open the journal in " + folder.string() + ": " + opened.error);
            }
        }
        sqlite3* db = nullptr;
        const std::string file = (folder / EveningJournal::FileName).string();
        check(sqlite3_open(file.c_str(), &db), db, "open");
        return db;
    }
};

}  // namespace tavolix::bench
