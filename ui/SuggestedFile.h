// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tavolix {

// Where a save dialog proposes a file: in the player's documents folder
// ("Dokumente", "Documents"), where a player looks for what was saved; the
// home folder when the system names no such folder. Never the program's
// working folder, which for the installed program is its own.
class SuggestedFile {
public:
    static QString folder();
    static QString named(const QString& fileName);
};

}  // namespace tavolix
