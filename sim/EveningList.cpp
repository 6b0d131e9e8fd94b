// SPDX-License-Identifier: GPL-3.0-or-later
#include "EveningList.h"

#include "journal/LocalTime.h"
#include "journal/PlayedDay.h"

namespace tavolix {

namespace {

long long whole(std::int64_t v) { return static_cast<long long>(v); }
unsigned long long count(std::uint64_t v) { return static_cast<unsigned long long>(v); }

std::string localTime(std::int64_t ms)
{
    return LocalTime::text(ms, "%Y-%m-%d %H:%M:%S");
}

// A text as a JSON string.
std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            out += escape;
        } else {
            out += c;
        }
    }
    return out + '"';
}

std::string quotedOrNull(const std::string& text)
{
    return text.empty() ? std::string("null") : quoted(text);
}

// The day as the list of the window shows it: an imported evening's as
// its file named it (the text as it stands when it names no day), a
// played one's its start's; empty when there is none.
std::string dayText(const EveningInfo& info)
{
    if (const std::optional<int> day = PlayedDay::of(info)) {
        return PlayedDay::iso(*day);
    }
    return info.imported ? info.playedOn : std::string();
}

}  // namespace

const char* EveningList::statusName(EveningStatus status)
{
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

void EveningList::printText(std::FILE* out, std::span<const EveningSummary> evenings)
{
    if (evenings.empty()) {
        return;
    }
    std::fprintf(out, "%6s  %5s  %-19s  %-19s  %7s  %7s  %8s  %-10s  %s\n", "id", "table", "start", "end", "coups",
                 "net", "balance", "date", "casino");
    for (const EveningSummary& evening : evenings) {
        const EveningInfo& info = evening.info;
        // An evening without an end says why: "open" while a running
        // program records it, "unfinished" when its program died. An
        // imported one is "imported" (its start the moment of its import)
        // and is played at the casino's table its file named.
        std::string end = info.endedAtMs ? localTime(*info.endedAtMs) : statusName(evening.status);
        std::string table = std::to_string(info.table);
        if (info.imported) {
            end = evening.status == EveningStatus::Open ? statusName(evening.status) : "imported";
            table = info.casinoTable.empty() ? "-" : info.casinoTable;
        }
        const std::string day = dayText(info);
        char line[512];
        std::snprintf(line, sizeof line, "%6lld  %5s  %-19s  %-19s  %7llu  %+7lld  %8lld  %-10s  ", whole(info.id),
                      table.c_str(), localTime(info.startedAtMs).c_str(), end.c_str(), count(evening.figures.coups),
                      whole(evening.figures.net), whole(evening.figures.finalBalance),
                      day.empty() ? "-" : day.c_str());
        std::string text = line + info.casino;
        text.erase(text.find_last_not_of(' ') + 1);
        std::fprintf(out, "%s\n", text.c_str());
    }
}

std::string EveningList::json(std::span<const EveningSummary> evenings)
{
    std::string out = "[";
    for (const EveningSummary& evening : evenings) {
        const EveningInfo& info = evening.info;
        const EveningFigures& f = evening.figures;
        if (out.size() > 1) {
            out += ',';
        }
        out += "{\"id\":" + std::to_string(info.id);
        out += ",\"table\":" + std::to_string(info.table);
        out += ",\"start\":\"" + localTime(info.startedAtMs) + '"';
        out += ",\"end\":" + (info.endedAtMs ? '"' + localTime(*info.endedAtMs) + '"' : std::string("null"));
        out += ",\"status\":\"" + std::string(statusName(evening.status)) + '"';
        out += ",\"continued\":" + std::to_string(info.continued);
        out += ",\"imported\":" + std::string(info.imported ? "true" : "false");
        out += ",\"date\":" + quotedOrNull(dayText(info));
        out += ",\"casino\":" + quotedOrNull(info.casino);
        out += ",\"casino_table\":" + quotedOrNull(info.casinoTable);
        out += ",\"file\":" + quotedOrNull(info.sourceFile);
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
