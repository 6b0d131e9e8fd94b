// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include <QString>

#include "journal/JournalError.h"

namespace tavolix {

// What went wrong with the journal or a file, as a German sentence for the
// player: which file, what could not be done, why (SystemErrorText), and
// what the player can do about it. The system's and SQLite's own texts are
// English and never shown.
class JournalMessage {
public:
    // "Die Datei „…“ kann nicht geschrieben werden: Auf dem Datenträger ist
    // kein Platz mehr. Bitte schaffen Sie Platz …", without a final period.
    static QString german(const JournalFailure& failure);

    // A file the player chose (a permanence to save) that could not be
    // written, with the errno value of the failure (WholeFile).
    static QString fileNotWritten(const QString& path, int errorNumber);
    // Writes `bytes` to the file the player chose, in full or not at all.
    // An empty text, or the German message for the failure.
    static QString writeChosenFile(const QString& path, std::string_view bytes);
};

}  // namespace tavolix
