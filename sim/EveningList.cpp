// SPDX-License-Identifier: GPL-3.0-or-later
#include "EveningList.h"

#include "journal/LocalTime.h"

namespace tavolix {

namespace {

// The printf formats below ask for long long, while std::int64_t is plain long on some platforms;
// the casts make the arguments match everywhere.
long long whole(std::int64_t v) { return static_cast<long long>(v); }
unsigned long long count(std::uint64_t v) { return static_cast<unsigned long long>(v); }

std::string localTime(std::int64_t ms)
{
    return LocalTime::text(ms, "%Y-%m-%d %H:%M:%S");
}

}  // namespace

const char* EveningList::statusName(EveningStatus status)
{
    // NotEnded leaves the switch and shares the last return with a value outside the enumeration,
    // so the result is never null.
    switch (status) {
    case EveningStatus::Ended:
        return "ended";
    case EveningStatus::Open:
        return "open";
    case EveningStatus::NotEnded:
        break;
    }
    return "unfinished";
}

// Without evenings nothing is printed, not even the column names; json() gives "[]" in that case.
void EveningList::printText(std::FILE* out, std::span<const EveningSummary> evenings)
{
    if (evenings.empty()) {
        return;
    }
    // The widths here repeat those of the row format below, and the two have to change together.
    // 19 is the length of a time such as "2024-01-31 20:15:00".
    std::fprintf(out, "%6s  %5s  %-19s  %-19s  %7s  %7s  %8s\n", "id", "table", "start", "end", "coups", "net",
                 "balance");
    for (const EveningSummary& evening : evenings) {
        const EveningInfo& info = evening.info;
        // An evening without an end says why: "open" while a running
        // program records it, "unfinished" when its program died.
        const std::string end = info.endedAtMs ? localTime(*info.endedAtMs) : statusName(evening.status);
        // The plus flag shows the sign of a gain too: a net of 35 is printed as "+35",
        // right-aligned in seven places. The strings made by localTime() live until the call is
        // over, so their c_str() pointers hold that long.
        std::fprintf(out, "%6lld  %5d  %-19s  %-19s  %7llu  %+7lld  %8lld\n", whole(info.id), info.table,
                     localTime(info.startedAtMs).c_str(), end.c_str(), count(evening.figures.coups),
                     whole(evening.figures.net), whole(evening.figures.finalBalance));
    }
}

std::string EveningList::json(std::span<const EveningSummary> evenings)
{
    // Numbers, times and fixed words only: nothing to escape.
    std::string out = "[";
    for (const EveningSummary& evening : evenings) {
        const EveningInfo& info = evening.info;
        const EveningFigures& f = evening.figures;
        // The text starts as "[", so a length above 1 means an evening has already been written
        // and a comma is due.
        if (out.size() > 1) {
            out += ',';
        }
        out += "{\"id\":" + std::to_string(info.id);
        out += ",\"table\":" + std::to_string(info.table);
        out += ",\"start\":\"" + localTime(info.startedAtMs) + '"';
        // The quotes belong to the time and not to the null, so they are added inside the choice.
        // Unlike the text table, "end" never carries the status word; that has its own key.
        out += ",\"end\":" + (info.endedAtMs ? '"' + localTime(*info.endedAtMs) + '"' : std::string("null"));
        out += ",\"status\":\"" + std::string(statusName(evening.status)) + '"';
        out += ",\"continued\":" + std::to_string(info.continued);
        out += ",\"coups\":" + std::to_string(f.coups);
        out += ",\"bets\":" + std::to_string(f.bets);
        out += ",\"hits\":" + std::to_string(f.hits);
        out += ",\"pieces_staked\":" + std::to_string(f.piecesStaked);
        out += ",\"pieces_won\":" + std::to_string(f.piecesWon);
        out += ",\"net\":" + std::to_string(f.net);
        out += ",\"final_balance\":" + std::to_string(f.finalBalance);
        out += '}';
    }
    out += ']';
    return out;
}

}  // namespace tavolix
