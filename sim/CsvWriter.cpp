#include "CsvWriter.h"

#include <bit>
#include <charconv>
#include <cstring>

namespace tavolix {

CsvWriter::CsvWriter(std::FILE* out) : out_(out), buffer_(1 << 16) {}

void CsvWriter::header()
{
    const std::size_t n = std::strlen(Header);
    std::memcpy(buffer_.data() + used_, Header, n);
    used_ += n;
}

void CsvWriter::appendRow(const Game& game, const CoupOutcome& coup)
{
    char* p = buffer_.data() + used_;
    char* const end = buffer_.data() + buffer_.size();
    const auto put = [&](auto value) { p = std::to_chars(p, end, value).ptr; };
    put(game.CoupZaehler());
    *p++ = ',';
    put(coup.number);
    *p++ = ',';
    put(coup.stake);
    *p++ = ',';
    put(coup.win);
    *p++ = ',';
    put(game.bank().Gesamteinsatz());
    *p++ = ',';
    put(game.bank().SaldoNeu());
    *p++ = ',';
    std::uint64_t marks = game.betPanel().marks();
    bool first = true;
    while (marks != 0) {
        if (!first) {
            *p++ = ' ';
        }
        first = false;
        put(std::countr_zero(marks));
        marks &= marks - 1;
    }
    *p++ = '\n';
    used_ = static_cast<std::size_t>(p - buffer_.data());
}

void CsvWriter::drain()
{
    if (used_ > 0 && !failed_ && std::fwrite(buffer_.data(), 1, used_, out_) != used_) {
        failed_ = true;
    }
    used_ = 0;
}

bool CsvWriter::flush()
{
    drain();
    if (!failed_ && std::fflush(out_) != 0) {
        failed_ = true;
    }
    return !failed_;
}

}  // namespace tavolix
