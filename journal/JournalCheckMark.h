// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

namespace tavolix {

// Spares the start of the program SQLite's quick check of the whole journal
// file, which reads every page: about 0.1 s for a thousand evenings of 300
// coups, and more with every evening.
//
// When the last program to use the file closes it cleanly (no -wal left),
// it checks the file and, when that finds no damage, writes its size and
// modification time to "journal-checked" beside it. The next start may
// trust a file that still has that size and time, no -wal or -shm beside
// it, and a modification time older than the mark itself: anything that
// wrote into the file since (another program, a disk tool) changed its
// time, and a write in the same tick as the mark leaves the file's time
// equal to the mark's, so it is not trusted. What is not trusted is
// checked after the open, while the player plays (JournalCheck).
//
// A file found damaged after the open (or at a close) is marked by
// "journal-damaged" beside it: the next start checks that file before it
// opens it and sets it aside as a damaged file is set aside at start.
class JournalCheckMark {
public:
    static constexpr const char* FileName = "journal-checked";
    static constexpr const char* DamagedFileName = "journal-damaged";

    // Whether the journal file of `folder` is known undamaged as it is now.
    static bool trusts(const std::filesystem::path& folder);
    // After a close: when nobody else has the file open, checks it and
    // marks it if it is undamaged, else removes an old mark.
    // Never throws: a mark that cannot be written only costs the next start
    // the check.
    static void checkAndMark(const std::filesystem::path& folder) noexcept;

    // Whether a check found the file damaged and it has not been set aside
    // or found undamaged since.
    static bool foundDamaged(const std::filesystem::path& folder);
    // A check found the file damaged; never throws (without the mark the
    // next start finds the damage again after its open).
    static void markDamaged(const std::filesystem::path& folder) noexcept;
    // The file was set aside, or a check found it undamaged.
    static void forgetDamage(const std::filesystem::path& folder) noexcept;
};

}  // namespace tavolix
