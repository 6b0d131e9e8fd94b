// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <sqlite3.h>

#include "JournalTestSupport.h"
#include "journal/EveningJournal.h"
#include "platform/Utf8Path.h"

namespace tavolix::test {

// The folder of TempFolderTest with the journal in it, opened as a program opens it, and
// reached with SQL past the journal where a test needs an older or a
// damaged file.
class JournalFolderTest : public TempFolderTest {
protected:
    std::unique_ptr<EveningJournal> openJournal(EveningJournal::Mode mode = EveningJournal::Mode::ReadWrite)
    {
        EveningJournal::Opened opened = EveningJournal::open(folder(), mode);
        EXPECT_TRUE(opened.journal) << opened.error;
        EXPECT_FALSE(opened.damaged);
        return std::move(opened.journal);
    }

    // Runs SQL on the file directly.
    void sql(const std::string& statements)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(Utf8Path::text(folder() / EveningJournal::FileName).c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &error), SQLITE_OK) << error;
        sqlite3_free(error);
        sqlite3_close(db);
    }
};

}  // namespace tavolix::test
