// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "journal/JournalError.h"

class QFileDevice;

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
    // written.
    static QString fileNotWritten(const QString& path, const QFileDevice& file);
};

}  // namespace tavolix
