// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlayedDay.h"

#include <chrono>
#include <cstdio>
#include <regex>

#include "LocalTime.h"

namespace tavolix {

namespace {

// Turns date texts and evening start times into YYYYMMDD numbers, sort keys and display dates.
// Typed dates pass through parse() and the calendar check in dayOf(); start times go through
// LocalTime and come back as digits. Imported evenings use their named date, played ones their
// local start day.
constexpr std::int64_t MsPerDay = 86'400'000;

std::optional<int> dayOf(int year, int month, int day)
{
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // Refuses days the month lacks: 29.02.2023 gives nothing, 29.02.2024 gives 20240229.
    if (!date.ok()) {
        return std::nullopt;
    }
    return year * 10'000 + month * 100 + day;
}

// The local day of a moment, as YYYYMMDD.
std::optional<int> localDay(std::int64_t ms)
{
    const std::string day = LocalTime::text(ms, "%Y%m%d");
    // LocalTime answers "?" for a time no calendar holds; requiring eight digits keeps std::stoi
    // from throwing on it.
    return day.size() == 8 && day.find_first_not_of("0123456789") == std::string::npos
               ? std::optional<int>(std::stoi(day))
               : std::nullopt;
}

}  // namespace

std::optional<int> PlayedDay::parse(const std::string& text)
{
    // The whole text must match, so trailing words refuse the date. The digit limits also keep
    // std::stoi within range.
    static const std::regex german(R"(\s*(\d{1,2})\.(\d{1,2})\.(\d{2}|\d{4})\s*)");
    static const std::regex iso(R"(\s*(\d{4})-(\d{1,2})-(\d{1,2})\s*)");
    std::smatch found;
    if (std::regex_match(text, found, german)) {
        int year = std::stoi(found[3].str());
        if (found[3].length() == 2) {
            year += 2000;
        }
        return dayOf(year, std::stoi(found[2].str()), std::stoi(found[1].str()));
    }
    if (std::regex_match(text, found, iso)) {
        return dayOf(std::stoi(found[1].str()), std::stoi(found[2].str()), std::stoi(found[3].str()));
    }
    return std::nullopt;
}

std::optional<int> PlayedDay::of(const EveningInfo& info)
{
    if (info.imported) {
        return parse(info.playedOn);
    }
    return localDay(info.startedAtMs);
}

std::int64_t PlayedDay::sortKey(const EveningInfo& info)
{
    if (info.imported) {
        if (const std::optional<int> day = parse(info.playedOn)) {
            // The start of the named day, so it sorts before evenings played later that day. The
            // 64-bit factor keeps the product from overflowing int.
            return *day * MsPerDay;
        }
    }
    // One conversion to local time for the day and the time of day.
    const std::string local = LocalTime::text(info.startedAtMs, "%Y%m%d %H %M %S");
    int day = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    if (std::sscanf(local.c_str(), "%8d %d %d %d", &day, &hours, &minutes, &seconds) != 4) {
        return info.startedAtMs;  // no calendar holds it: a damaged file
    }
    // The remainder is negative before 1970; this brings it into 0 to 999: -1 becomes 999.
    const std::int64_t ms = ((info.startedAtMs % 1000) + 1000) % 1000;
    // Keys only order evenings: YYYYMMDD jumps at month ends, so differences are no durations.
    return day * MsPerDay + ((hours * 60 + minutes) * 60 + seconds) * std::int64_t{1000} + ms;
}

std::string PlayedDay::iso(int day)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day / 10'000, day / 100 % 100, day % 100);
    return text;
}

std::string PlayedDay::german(int day)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", day % 100, day / 100 % 100, day / 10'000);
    return text;
}

}  // namespace tavolix
