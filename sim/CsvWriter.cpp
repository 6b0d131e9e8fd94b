/*
 * Formats coups and resets as CSV rows in one buffer and passes it on in blocks, either to a
 * stream through Terminal::write or to a caller's string. Coup rows are built in place, while the
 * header and reset rows are copied in; both ways drain the buffer first when room is short. The
 * caller must end with flush(), as nothing is written on destruction. A failed write is
 * remembered, and later output is then dropped.
 */
#include "CsvWriter.h"

#include <bit>
#include <charconv>
#include <cstring>

#include "platform/Terminal.h"

namespace tavolix {

CsvWriter::CsvWriter(std::FILE* out, CsvForm form)
    : out_(out), buffer_(1 << 16), separator_(form.separator()), crlf_(form.kind() == CsvForm::Kind::Excel),
      form_(form)
{
}

CsvWriter::CsvWriter(std::string& text, CsvForm form)
    : text_(&text), buffer_(1 << 16), separator_(form.separator()), crlf_(form.kind() == CsvForm::Kind::Excel),
      form_(form)
{
}

void CsvWriter::append(std::string_view text)
{
    if (buffer_.size() - used_ < text.size()) {
        drain();
    }
    std::memcpy(buffer_.data() + used_, text.data(), text.size());
    used_ += text.size();
}

void CsvWriter::header()
{
    append(form_.header(Columns, GermanColumns));
}

// Separators are stored without a bounds check: row() has made sure of MaxRow free bytes, which
// must hold the longest row.
void CsvWriter::appendRow(const RulesCore& rules, const CoupOutcome& coup)
{
    char* p = buffer_.data() + used_;
    char* const end = buffer_.data() + buffer_.size();
    const char separator = separator_;
    const auto put = [&](auto value) { p = std::to_chars(p, end, value).ptr; };
    put(rules.CoupZaehler());
    *p++ = separator;
    put(coup.number);
    *p++ = separator;
    put(coup.stake);
    *p++ = separator;
    put(coup.win);
    *p++ = separator;
    put(rules.bank().Gesamteinsatz());
    *p++ = separator;
    put(rules.bank().SaldoNeu());
    *p++ = separator;
    std::uint64_t marks = rules.betTable().numbers();
    bool first = true;
    while (marks != 0) {
        if (!first) {
            *p++ = ' ';
        }
        first = false;
        put(std::countr_zero(marks));
        // Clears the lowest set bit, so the numbers come out ascending: bits 1 and 4 give "1 4".
        marks &= marks - 1;
    }
    if (crlf_) {
        *p++ = '\r';
    }
    *p++ = '\n';
    used_ = static_cast<std::size_t>(p - buffer_.data());
}

void CsvWriter::resetRow(const RulesCore& rules)
{
    // Appended piecewise: GCC 12 warns falsely on chains of string sums.
    std::string row = std::to_string(rules.CoupZaehler());
    // The empty last cell still gets its separator, which keeps seven columns:
    // "12,R,0,0,350,1000,".
    for (const std::string& cell : {form_.field(ResetCell), std::string("0"), std::string("0"),
                                    std::to_string(rules.bank().Gesamteinsatz()),
                                    std::to_string(rules.bank().SaldoNeu()), std::string()}) {
        row += separator_;
        row += cell;
    }
    row += form_.lineEnd();
    append(row);
}

void CsvWriter::drain()
{
    if (used_ > 0 && !failed_) {
        if (text_ != nullptr) {
            text_->append(buffer_.data(), used_);
        } else if (!Terminal::write(out_, std::string_view(buffer_.data(), used_))) {  // a console: wide
            failed_ = true;
        }
    }
    // Emptied even after a failure, so that later rows still find room.
    used_ = 0;
}

bool CsvWriter::flush()
{
    drain();
    if (!failed_ && out_ != nullptr && std::fflush(out_) != 0) {
        failed_ = true;
    }
    return !failed_;
}

}  // namespace tavolix
