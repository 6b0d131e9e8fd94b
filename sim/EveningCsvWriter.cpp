// SPDX-License-Identifier: GPL-3.0-or-later
#include "EveningCsvWriter.h"

#include <string>

namespace tavolix {

namespace {

std::string csvField(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    quoted += '"';
    return quoted;
}

}  // namespace

void EveningCsvWriter::header()
{
    if (std::fputs(Header, out_) < 0) {
        failed_ = true;
    }
}

void EveningCsvWriter::row(std::string_view file, std::uint64_t firstCoup, const EveningFigures& evening,
                           EveningEnd end)
{
    const int written = std::fprintf(
        out_, "%llu,%s,%llu,%llu,%llu,%llu,%lld,%lld,%lld,%lld,%s\n", static_cast<unsigned long long>(++evenings_),
        csvField(file).c_str(), static_cast<unsigned long long>(firstCoup),
        static_cast<unsigned long long>(evening.coups), static_cast<unsigned long long>(evening.bets),
        static_cast<unsigned long long>(evening.hits), static_cast<long long>(evening.piecesStaked),
        static_cast<long long>(evening.piecesWon), static_cast<long long>(evening.net),
        static_cast<long long>(evening.maxDrawdown), EveningTally::name(end));
    if (written < 0) {
        failed_ = true;
    }
}

bool EveningCsvWriter::flush()
{
    if (!failed_ && std::fflush(out_) != 0) {
        failed_ = true;
    }
    return !failed_;
}

}  // namespace tavolix
