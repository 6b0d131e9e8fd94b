// SPDX-License-Identifier: GPL-3.0-or-later
#include "SheetCommand.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "PermanenceSheet.h"
#include "journal/DataDirectory.h"
#include "journal/EveningJournal.h"
#include "journal/EveningSheet.h"
#include "platform/Utf8Path.h"

namespace tavolix {

namespace {

std::optional<std::int64_t> eveningId(const char* text)
{
    std::int64_t value = 0;
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, value);
    if (error != std::errc() || stop != end || stop == text || value < 1) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

bool SheetCommand::wanted(int argc, char* argv[], const char*& evening, const char*& path, bool& incomplete)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--sheet") == 0) {
            incomplete = i + 2 >= argc;
            evening = incomplete ? nullptr : argv[i + 1];
            path = incomplete ? nullptr : argv[i + 2];
            return true;
        }
    }
    return false;
}

int SheetCommand::run(const char* evening, const char* path)
{
    const bool last = std::strcmp(evening, "last") == 0;
    const std::optional<std::int64_t> id = last ? std::nullopt : eveningId(evening);
    if (!last && !id) {
        std::fprintf(stderr, "tavolix: --sheet: '%s' is no evening (a number from 1, or last)\n", evening);
        return 2;
    }
    const std::filesystem::path folder = DataDirectory::defaultFolder();
    if (folder.empty()) {
        std::fputs("tavolix: no data folder: neither XDG_DATA_HOME nor HOME is set\n", stderr);
        return 1;
    }
    EveningJournal::Opened opened = EveningJournal::open(folder, EveningJournal::Mode::ReadOnly);
    if (!opened.journal) {
        std::fprintf(stderr, "tavolix: %s\n", opened.error.c_str());
        return 1;
    }
    try {
        EveningJournal& journal = *opened.journal;
        const std::optional<std::int64_t> chosen = last ? journal.lastEvening() : id;
        const std::optional<EveningInfo> info = chosen ? journal.info(*chosen) : std::nullopt;
        if (!info) {
            if (last) {
                std::fprintf(stderr, "tavolix: no evening recorded in '%s'\n", Utf8Path::text(journal.file()).c_str());
            } else {
                std::fprintf(stderr, "tavolix: no evening %s in '%s'\n", evening, Utf8Path::text(journal.file()).c_str());
            }
            return 1;
        }
        EveningSheet made = EveningSheet::of(*info, journal.actions(info->id));
        made.running = journal.statusOf(*info) == EveningStatus::Open;
        const PermanenceSheet sheet(std::move(made));
        const QString failure = sheet.writePdf(QString::fromUtf8(path));
        if (!failure.isEmpty()) {
            std::fprintf(stderr, "tavolix: %s\n", failure.toUtf8().constData());
            return 1;
        }
    } catch (const JournalError& error) {
        std::fprintf(stderr, "tavolix: %s\n", error.what());
        return 1;
    }
    return 0;
}

}  // namespace tavolix
