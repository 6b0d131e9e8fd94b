// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

#include "journal/JournalError.h"

class QWidget;

namespace tavolix {

// The warnings about the journal the main window shows at start-up, each a
// modal box named "JournalBox" or "LimitsBox" that returns when closed.
class JournalNotices {
public:
    // The damaged file another Tavolix records into stays in place.
    static void damagedFileInUse(QWidget* parent, const std::filesystem::path& file);
    // The check after the start found the file damaged: recorded on in
    // place, set aside by the next start.
    static void damageFoundAfterStart(QWidget* parent, const std::filesystem::path& file);
    // Whether the last evening ended could not be checked.
    static void lastEveningUnchecked(QWidget* parent, const JournalFailure& problem);
    // A stored limit of the resumed evening is none a player can set.
    static void limitsIgnored(QWidget* parent);
};

}  // namespace tavolix
