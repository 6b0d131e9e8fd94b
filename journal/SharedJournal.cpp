// SPDX-License-Identifier: GPL-3.0-or-later
#include "SharedJournal.h"

#include <utility>

namespace tavolix {

SharedJournal::SharedJournal(std::filesystem::path folder) : folder_(std::move(folder)) {}

EveningJournal::Opened SharedJournal::open()
{
    if (journal_) {
        return {};
    }
    EveningJournal::Opened opened = EveningJournal::open(folder_);
    // The returned value's own journal pointer is null after this move even on success, so callers
    // ask get() for the journal.
    journal_ = std::move(opened.journal);
    return opened;
}

}  // namespace tavolix
