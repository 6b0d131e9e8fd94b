// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QString>

#include "journal/EveningJournal.h"
#include "journal/EveningSheet.h"

class QWidget;

namespace tavolix {

// What the list of the evenings does with files: an evening exported, its
// permanence sheet printed (with a preview) or saved as PDF, and permanence
// files imported as evenings. Each failure is said in German in an error box
// over `parent`.
class EveningFiles {
public:
    // What "Exportieren…" writes, chosen by the file type of its dialog:
    // the evening as a permanence text (PermanenceExport), or one row per
    // coup as `tavolix-sim --evening ID --csv` writes it, plain or with
    // `--excel` (CsvForm). Each of them read as a permanence plays the
    // evening coup for coup.
    enum class ExportForm { Permanence, Csv, ExcelCsv };
    // Writes the evening to `path` in `form`; false after an error box.
    static bool exportTo(QWidget* parent, EveningJournal& journal, std::int64_t evening, const QString& path,
                         ExportForm form);

    // The sheet of an evening as the journal holds it now; nothing, after
    // an error box, when it cannot be read.
    static std::optional<EveningSheet> sheet(QWidget* parent, EveningJournal& journal, std::int64_t evening);
    // The print preview, from which the player prints.
    static void print(QWidget* parent, const EveningSheet& sheet);
    // Writes the sheet as a PDF file; false after an error box.
    static bool savePdf(QWidget* parent, const EveningSheet& sheet, const QString& path);

    // Reads a permanence file, asks how to import it (ImportDialog), asks
    // again when the journal holds the same numbers already
    // ("ImportAgainQuestion"), and records its sessions as ended evenings.
    // Their ids; none when the file was refused (error box), the player
    // cancelled, or the journal failed (error box, and nothing recorded).
    static std::vector<std::int64_t> importFile(QWidget* parent, EveningJournal& journal, const QString& path);
};

}  // namespace tavolix
