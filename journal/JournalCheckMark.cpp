// SPDX-License-Identifier: GPL-3.0-or-later
#include "JournalCheckMark.h"

#include <chrono>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>

#include "EveningJournal.h"
#include "JournalFile.h"
#include "platform/FileTime.h"

namespace tavolix {

namespace {

// Remembers by size and modification time that the journal file passed its check, so that a later
// start need not read it whole. checkAndMark() takes the file's state before the check and writes
// it as text only if the state is the same afterwards; trusts() reads that text back and compares
// it with the file as it is now. Damage is recorded separately, by a file whose mere presence
// counts.
struct FileState {
    std::uintmax_t size = 0;
    std::int64_t modified = 0;  // FileTime's, as finely as the file system counts

    bool operator==(const FileState&) const = default;
};

// Gives both values or nothing: a file that is missing or cannot be queried never yields a
// half-filled state that might compare equal.
std::optional<FileState> stateOf(const std::filesystem::path& file)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) {
        return std::nullopt;
    }
    const std::optional<std::int64_t> modified = FileTime::modified(file);
    if (!modified) {
        return std::nullopt;
    }
    return FileState{size, *modified};
}

// Nobody has the file open: SQLite removes the -wal and -shm with the last
// connection.
bool closedEverywhere(const std::filesystem::path& file)
{
    return !JournalFile::exists(JournalFile::withSuffix(file, "-wal"))
           && !JournalFile::exists(JournalFile::withSuffix(file, "-shm"));
}

}  // namespace

bool JournalCheckMark::trusts(const std::filesystem::path& folder)
{
    const std::filesystem::path file = folder / EveningJournal::FileName;
    const std::filesystem::path mark = folder / FileName;
    const std::optional<FileState> now = stateOf(file);
    const std::optional<FileState> marked = stateOf(mark);
    if (!now || !marked || !closedEverywhere(file) || now->modified >= marked->modified) {
        return false;
    }
    std::ifstream in(mark);
    FileState recorded;
    std::string rest;
    // Exactly two numbers are accepted. "4096 1700" gives size 4096 and time 1700; "4096" alone
    // fails the first read, and "4096 1700 x" is refused because a third word can be read.
    if (!(in >> recorded.size >> recorded.modified) || (in >> rest)) {
        return false;
    }
    return recorded == *now;
}

void JournalCheckMark::checkAndMark(const std::filesystem::path& folder) noexcept
{
    const std::filesystem::path file = folder / EveningJournal::FileName;
    const std::filesystem::path mark = folder / FileName;
    try {
        if (!closedEverywhere(file)) {
            // Another program records on and marks the file when it closes
            // it; the old mark no longer matches what it writes.
            return;
        }
        std::error_code ignored;
        // The old mark goes before the check, so each early return below leaves the file without
        // one, and the next start does not trust it.
        std::filesystem::remove(mark, ignored);
        const std::optional<FileState> before = stateOf(file);
        if (!before) {
            return;
        }
        // The connection is a temporary that closes at the end of this condition, before
        // closedEverywhere() is asked again.
        if (JournalFile::damage(JournalFile::openForReading(file).get())) {
            markDamaged(folder);
            return;
        }
        forgetDamage(folder);
        // Opened and written while it was checked: that program marks it.
        if (!closedEverywhere(file) || stateOf(file) != before) {
            return;
        }
        std::ostringstream text;
        text << before->size << ' ' << before->modified << '\n';
        std::ofstream out(mark, std::ios::trunc);
        out << text.str();
        // Closed before the test, since buffered text may reach the disk only now and a full disk
        // would show only here; a partly written mark is then removed.
        out.close();
        if (!out) {
            std::filesystem::remove(mark, ignored);
        }
    } catch (...) {
        // A check that threw gave no verdict, so no mark may stay.
        std::error_code ignored;
        std::filesystem::remove(mark, ignored);
    }
}

bool JournalCheckMark::foundDamaged(const std::filesystem::path& folder)
{
    return JournalFile::exists(folder / DamagedFileName);
}

void JournalCheckMark::markDamaged(const std::filesystem::path& folder) noexcept
{
    try {
        // Append mode creates the file if it is absent and leaves an existing one as it is;
        // nothing is written into it.
        std::ofstream(folder / DamagedFileName, std::ios::app).close();
    } catch (...) {
    }
}

void JournalCheckMark::forgetDamage(const std::filesystem::path& folder) noexcept
{
    std::error_code ignored;
    std::filesystem::remove(folder / DamagedFileName, ignored);
}

}  // namespace tavolix
