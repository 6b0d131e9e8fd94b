// SPDX-License-Identifier: GPL-3.0-or-later
#include "EveningList.h"

#include "Catalogue.h"
#include "JsonString.h"
#include "journal/LocalTime.h"
#include "journal/PlayedDay.h"
#include "permanence/TextDecoding.h"
#include "platform/Terminal.h"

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

std::string quotedOrNull(const std::string& text)
{
    return text.empty() ? std::string("null") : JsonString::quoted(text);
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

// `text` padded with blanks to `width` characters (not bytes: "läuft"),
// on the right or, for a column of numbers, on the left.
std::string padded(std::string text, std::size_t width, bool onTheLeft = false)
{
    const std::size_t characters = TextDecoding::characters(text);
    const std::size_t blanks = width > characters ? width - characters : 0;
    text.insert(onTheLeft ? 0 : text.size(), blanks, ' ');
    return text;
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

void EveningList::printText(std::FILE* out, std::span<const EveningSummary> evenings)
{
    if (evenings.empty()) {
        return;
    }
    Terminal::write(out, Catalogue::text(Text::EveningListHeader));
    for (const EveningSummary& evening : evenings) {
        const EveningInfo& info = evening.info;
        // An evening without an end says why: "open" while a running
        // program records it, "unfinished" when its program died. An
        // imported one is "imported" (its start the moment of its import)
        // and is played at the casino's table its file named. In the
        // user's language; the JSON keeps statusName().
        const Text status = evening.status == EveningStatus::Open ? Text::EveningOpen : Text::EveningUnfinished;
        std::string end = info.endedAtMs ? localTime(*info.endedAtMs) : Catalogue::text(status);
        std::string table = std::to_string(info.table);
        if (info.imported) {
            end = Catalogue::text(evening.status == EveningStatus::Open ? Text::EveningOpen : Text::EveningImported);
            table = info.casinoTable.empty() ? "-" : info.casinoTable;
        }
        const std::string day = dayText(info);
        std::string text = Catalogue::format(Text::EveningListRow, whole(info.id), padded(table, 5, true).c_str(),
                                             localTime(info.startedAtMs).c_str(), padded(end, 19).c_str(),
                                             count(evening.figures.coups), whole(evening.figures.net),
                                             whole(evening.figures.finalBalance),
                                             padded(day.empty() ? "-" : day, 10).c_str()) +
                           info.casino;
        text.erase(text.find_last_not_of(' ') + 1);
        Terminal::write(out, text + '\n');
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
