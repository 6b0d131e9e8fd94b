// SPDX-License-Identifier: GPL-3.0-or-later
#include "SharedJournal.h"

#include <cerrno>
#include <utility>

#include "JournalFile.h"

namespace tavolix {

SharedJournal::SharedJournal(std::filesystem::path folder) : folder_(std::move(folder)) {}

EveningJournal::Opened SharedJournal::open()
{
    if (journal_) {
        return {};
    }
    EveningJournal::Opened opened = EveningJournal::open(folder_);
    // A folder that cannot be written (a read-only medium, another user's
    // folder) still shows and exports the evenings it holds.
    const int error = opened.failure.errorNumber;
    if (!opened.journal && (error == EROFS || error == EACCES || error == EPERM) &&
        JournalFile::exists(folder_ / EveningJournal::FileName)) {
        EveningJournal::Opened reading = EveningJournal::open(folder_, EveningJournal::Mode::ReadOnly);
        if (reading.journal) {
            reading.journal->standInFor({JournalFailure::Operation::ReadOnlyFolder, folder_, error});
            opened = std::move(reading);
        }
    }
    journal_ = std::move(opened.journal);
    return opened;
}

}  // namespace tavolix
