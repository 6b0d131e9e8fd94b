// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "table/Table.h"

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
    // Whether to go on with the evening a dead program left. None when the
    // question was ended without an answer (a quit signal).
    static Answer resume(QWidget* parent, const Table::Unfinished& evening);
    // Whether to stop at the limit the last coup reached; Enter plays on.
    static bool stopAtLimit(QWidget* parent, const Table::LimitQuestion& question);
};

}  // namespace tavolix
