// SPDX-License-Identifier: GPL-3.0-or-later
#include "EveningList.h"

#include "Catalogue.h"
#include "journal/LocalTime.h"
#include "platform/Terminal.h"

namespace tavolix {

namespace {

long long whole(std::int64_t v) { return static_cast<long long>(v); }
unsigned long long count(std::uint64_t v) { return static_cast<unsigned long long>(v); }

std::string localTime(std::int64_t ms)
{
    return LocalTime::text(ms, "%Y-%m-%d %H:%M:%S");
}

// `text` padded with blanks to `width` characters (not bytes: "läuft").
std::string padded(std::string text, std::size_t width)
{
    std::size_t characters = 0;
    for (const char c : text) {
        characters += (static_cast<unsigned char>(c) & 0xC0U) != 0x80U ? 1 : 0;
    }
    text.append(width > characters ? width - characters : 0, ' ');
    return text;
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
    Terminal::write(out, Catalogue::text(Text::EveningListHeader));
    for (const EveningSummary& evening : evenings) {
        const EveningInfo& info = evening.info;
        // An evening without an end says why: "open" while a running
        // program records it, "unfinished" when its program died.
        // (in the user's language; the JSON keeps statusName()).
        const std::string end =
            info.endedAtMs ? localTime(*info.endedAtMs)
                           : Catalogue::text(evening.status == EveningStatus::Open ? Text::EveningOpen
                                                                                    : Text::EveningUnfinished);
        Terminal::print(out, "%6lld  %5d  %-19s  %s  %7llu  %+7lld  %8lld\n", whole(info.id), info.table,
                        localTime(info.startedAtMs).c_str(), padded(end, 19).c_str(), count(evening.figures.coups),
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
        if (out.size() > 1) {
            out += ',';
        }
        out += "{\"id\":" + std::to_string(info.id);
        out += ",\"table\":" + std::to_string(info.table);
        out += ",\"start\":\"" + localTime(info.startedAtMs) + '"';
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
