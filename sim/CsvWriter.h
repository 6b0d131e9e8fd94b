#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "CsvForm.h"
#include "core/RulesCore.h"

namespace tavolix {

// Writes one CSV row per coup:
//   coup,number,stake,win,net_staked,balance,next_bet
// next_bet lists the numbers marked for the coming coup, ascending, separated
// by single blanks. Where the player pressed "Reset" (or a permanence file
// has its "R"), a row with "R" in the number column: no coup, so stake and
// win 0, the coup counter, net_staked and balance as they stand, next_bet
// empty. The permanence reader takes such a row back as the "Reset", so the
// rows read as a permanence play coup for coup as they were written.
// Rows are gathered in a buffer and written in blocks, in the CsvForm asked
// for.
class CsvWriter {
public:
    static constexpr const char* Columns = "coup,number,stake,win,net_staked,balance,next_bet";
    // The same columns for a German Excel (CsvForm::Kind::Excel); "Zahl"
    // is the number column that the permanence reader takes back.
    static constexpr const char* GermanColumns = "Coup,Zahl,Einsatz,Gewinn,Netto eingesetzt,Saldo,Nächster Satz";
    static constexpr const char* ResetCell = "R";

    explicit CsvWriter(std::FILE* out, CsvForm form = CsvForm());
    // The rows appended to `text`, for a window that writes the file itself.
    explicit CsvWriter(std::string& text, CsvForm form = CsvForm());

    void header();
    void row(const RulesCore& rules, const CoupOutcome& coup)
    {
        if (buffer_.size() - used_ < MaxRow) {
            drain();
        }
        appendRow(rules, coup);
    }
    // The row of a "Reset", after RulesCore::reset().
    void resetRow(const RulesCore& rules);

    // Writes what is buffered; false when the output failed (now or before).
    bool flush();
    bool failed() const { return failed_; }

private:
    static constexpr std::size_t MaxRow = 256;

    void appendRow(const RulesCore& rules, const CoupOutcome& coup);
    void append(std::string_view text);
    void drain();

    std::FILE* out_ = nullptr;
    std::string* text_ = nullptr;  // instead of out_
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    char separator_;
    bool crlf_;
    CsvForm form_;
    bool failed_ = false;
};

}  // namespace tavolix
