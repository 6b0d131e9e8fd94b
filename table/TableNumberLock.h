// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <utility>

#include "platform/FileLock.h"

namespace tavolix {

// The sign that a running program plays at table `number` of a folder's
// journal: an advisory lock (FileLock) on "table-N.lock" beside the
// journal, held for as long as the table is open. Two programs recording
// into one journal (the one from the zip and the installed one, say) so
// never both play at "Tisch 1". The system drops the lock when the process
// ends, however it ends: the number of a program that died is free again.
//
// The file stays when the lock is released: on Windows a file removed
// while another program opens it refuses that open for a moment, which
// would cost that program its number.
class TableNumberLock {
public:
    static std::filesystem::path pathFor(const std::filesystem::path& folder, int number);

    // Takes table `number`'s lock in `folder` (which must exist) without
    // waiting, creating the file when missing. Nothing when another open
    // file, of this program or another, holds it. Throws JournalError when
    // the file cannot be created or opened (a read-only folder), or is no
    // regular file.
    static std::optional<TableNumberLock> claim(const std::filesystem::path& folder, int number);

    int number() const { return number_; }

private:
    TableNumberLock(FileLock lock, int number) : lock_(std::move(lock)), number_(number) {}

    FileLock lock_;
    int number_;
};

}  // namespace tavolix
