// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "CsvForm.h"
#include "EveningTally.h"
#include "stats/EveningFigures.h"

namespace tavolix {

// Writes one CSV row per evening (or random session):
//   evening,file,first_coup,coups,bets,hits,pieces_staked,pieces_won,net,max_drawdown,ended_by
// evening counts from 1 over the whole run; first_coup is the 1-based index
// of the evening's first result within its file; file is empty for random
// sessions. Text fields are written as CsvForm::field() guards them: a
// name that holds the separator is quoted, and one that Excel would take for
// a formula ("=HYPERLINK(…).txt") is written as text.
class EveningCsvWriter {
public:
    static constexpr const char* Columns =
        "evening,file,first_coup,coups,bets,hits,pieces_staked,pieces_won,net,max_drawdown,ended_by";
    // The same columns for a German Excel (CsvForm::Kind::Excel).
    static constexpr const char* GermanColumns = "Abend,Datei,Erster Coup,Coups,Sätze,Treffer,Gesetzte Stücke,"
                                                 "Gewonnene Stücke,Ergebnis,Größter Rückgang,Beendet durch";

    explicit EveningCsvWriter(std::FILE* out, CsvForm form = CsvForm()) : out_(out), form_(form) {}

    void header();
    void row(std::string_view file, std::uint64_t firstCoup, const EveningFigures& evening, EveningEnd end);

    // Flushes; false when the output failed (now or before).
    bool flush();

private:
    std::FILE* out_;
    CsvForm form_;
    std::uint64_t evenings_ = 0;
    bool failed_ = false;
};

}  // namespace tavolix
