// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <exception>
#include <string>

#include <QString>

class QWidget;

namespace tavolix {

class EveningRecorder;
class Table;

// The end of the evening in the journal when the main window closes
// (Table::end()). What waits in memory gets one more write; when the disk
// still refuses it, the player is told how many coups are not on disk and
// chooses: try again, save the evening as a permanence file elsewhere, or
// end anyway.
class EveningClosing {
public:
    enum class Answer { TryAgain, SavePermanence, EndAnyway, None };

    // Ends the evening, asking while coups would be lost. Returns once the
    // window may close: the evening ended, saved elsewhere, or given up by
    // the player. A question left without an answer (the program is being
    // ended from outside, at logout) gives up at once: the evening then
    // stays unfinished with what the file holds, and nothing waits for a
    // player who is no longer there.
    static void end(QWidget* parent, Table& table);

    // The question for `coups` coups (and maybe other actions) that are not
    // on disk, for `reason`.
    static QString question(std::size_t coups, const QString& reason);
    // Why the evening could not be read to be saved as a permanence: in
    // German, from the facts of a journal's failure; the system's own text
    // (English) is never shown.
    static QString unreadable(const std::exception& error);

private:
    static Answer ask(QWidget* parent, const EveningRecorder& recorder);
    // Lets the player choose a file and writes the evening there; true once
    // it is written.
    static bool savePermanence(QWidget* parent, EveningRecorder& recorder);
};

}  // namespace tavolix
