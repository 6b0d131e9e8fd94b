// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include <QDateTime>
#include <QString>

#include "journal/EveningJournal.h"

class QWidget;

namespace tavolix {

// The questions the list of the evenings asks before it deletes an evening
// or imports numbers it holds already, each naming the evening as the list
// shows it: a played one by its day and start, an imported one by the date
// its file gave (or else by the moment of its import).
class EveningQuestions {
public:
    // "Den Abend vom … um … (… Coups) löschen? …".
    static QString deleteText(const QDateTime& start, std::uint64_t coups);
    static QString deleteText(const EveningInfo& info, std::uint64_t coups);
    // Asks "DeleteQuestion" ("Löschen", "Behalten" the default); true to
    // delete.
    static bool confirmDelete(QWidget* parent, const EveningInfo& info, std::uint64_t coups);

    // Asks "ImportAgainQuestion" ("Importieren", "Abbrechen" the default)
    // when the journal holds any of these evenings' numbers already
    // (EveningJournal::sameNumbers()); true to import, also when it holds
    // none. Throws JournalError when the journal cannot be read.
    static bool importAgain(QWidget* parent, EveningJournal& journal, const std::vector<ImportedEvening>& evenings);
};

}  // namespace tavolix
