// SPDX-License-Identifier: GPL-3.0-or-later
#include "EveningCsvWriter.h"

#include <string>

#include "platform/Terminal.h"

namespace tavolix {

// Writes each evening as one line, built whole in memory before a single write. A failed write
// only sets a flag, so a caller may keep writing and ask flush() once at the end. header() has to
// come before the first row(), which does not check for it.
void EveningCsvWriter::header()
{
    if (!Terminal::write(out_, form_.header(Columns, GermanColumns))) {
        failed_ = true;
    }
}

void EveningCsvWriter::row(std::string_view file, std::uint64_t firstCoup, const EveningFigures& evening,
                           EveningEnd end)
{
    // The first row gets number 1, and the count rises even when the write fails.
    std::string row = std::to_string(++evenings_);
    const auto cell = [&](const std::string& text) {
        row += form_.separator();
        row += text;
    };
    cell(form_.field(file));
    cell(std::to_string(firstCoup));
    cell(std::to_string(evening.coups));
    cell(std::to_string(evening.bets));
    cell(std::to_string(evening.hits));
    cell(std::to_string(evening.piecesStaked));
    cell(std::to_string(evening.piecesWon));
    cell(std::to_string(evening.net));
    cell(std::to_string(evening.maxDrawdown));
    cell(form_.field(EveningTally::name(end)));
    row += form_.lineEnd();
    if (!Terminal::write(out_, row)) {
        failed_ = true;
    }
}

bool EveningCsvWriter::flush()
{
    // After an earlier failure nothing is flushed, and the answer stays false.
    if (!failed_ && std::fflush(out_) != 0) {
        failed_ = true;
    }
    return !failed_;
}

}  // namespace tavolix
