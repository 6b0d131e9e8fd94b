// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <memory>

#include "EveningJournal.h"

namespace tavolix {

// The journal of one folder as the whole program uses it: opened once, by
// whichever recorder or list needs it first, and then the same connection
// for every table, every continued evening and the list of the evenings.
// Opening costs the wait for the opening lock and the file's check; a
// second connection of the same program would also make the other one's
// check mark look untrusted. When the journal cannot be opened, the next
// open() tries again, and the one it then opens is everybody's.
class SharedJournal {
public:
    explicit SharedJournal(std::filesystem::path folder);

    const std::filesystem::path& folder() const { return folder_; }

    // Opens the journal unless it is open. What EveningJournal::open()
    // reported besides the journal; empty when it was open already. A
    // journal whose folder cannot be written is opened for reading
    // (EveningJournal::unwritable()).
    EveningJournal::Opened open();
    // The open journal, or null.
    EveningJournal* get() const { return journal_.get(); }

private:
    std::filesystem::path folder_;
    std::unique_ptr<EveningJournal> journal_;
};

}  // namespace tavolix
