// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include <QString>

#include "table/Tables.h"

class QWidget;

namespace tavolix {

// What a table's answers mean to the player, in German: the boxes the main
// window shows and the questions it asks about the evening. Each box is
// modal and returns when it is closed.
class TableMessages {
public:
    // A damaged file of the evenings, kept aside or left to the program
    // that records into it.
    static void opening(QWidget* parent, const EveningRecorder::Opening& opening);
    // Recording stopped (and why), or works again.
    static void recording(QWidget* parent, const Table::Change& change);

    enum class Answer { Yes, No, None };
    // Whether to go on with the evenings dead programs left (at least one),
    // in one question: one as "the last evening", several each by its
    // table. None when the question was ended without an answer (a quit
    // signal).
    static Answer resume(QWidget* parent, const std::vector<Tables::Unfinished>& evenings);
    // Why an evening from the list could not be continued (not Continued).
    static void notContinued(QWidget* parent, EveningJournal::ContinueResult result, const JournalFailure& problem);
    // The question whether to stop at the limit the last coup reached
    // (asked by LimitQuestion).
    static QString limitReached(const Table::LimitQuestion& question);
};

}  // namespace tavolix
