// SPDX-License-Identifier: GPL-3.0-or-later
#include "SheetCommand.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "JournalMessage.h"
#include "PermanenceSheet.h"
#include "journal/DataDirectory.h"
#include "journal/EveningJournal.h"
#include "journal/EveningSheet.h"
#include "platform/Terminal.h"
#include "platform/Utf8Path.h"

namespace tavolix {

namespace {

// Takes a plain decimal number of at least 1 and nothing around it: from_chars skips no blanks and
// accepts no plus sign, and `stop != end` refuses a tail. "12" gives 12; "12a", "+3", "0" and a
// number too large for 64 bits give nothing.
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

// One line on standard error, in German as every message of the program.
void say(const QString& text)
{
    Terminal::write(stderr, (QStringLiteral("tavolix: ") + text + QLatin1Char('\n')).toUtf8().toStdString());
}

QString quoted(const std::filesystem::path& path)
{
    return QStringLiteral("„%1“").arg(QString::fromStdString(Utf8Path::text(path)));
}

}  // namespace

// The three references are written only when --sheet is found; on false they stay as the caller
// set them.
bool SheetCommand::wanted(int argc, char* argv[], const char*& evening, const char*& path, bool& incomplete)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--sheet") == 0) {
            // Both values must follow: with `tavolix --sheet 3`, argc is 3 and i is 1, so 1 + 2 >=
            // 3 marks the request incomplete and both pointers are null.
            incomplete = i + 2 >= argc;
            evening = incomplete ? nullptr : argv[i + 1];
            path = incomplete ? nullptr : argv[i + 2];
            return true;
        }
    }
    return false;
}

// Returns 2 when `evening` is neither a number from 1 nor "last", 1 when the journal or the PDF
// fails, and 0 once the file is written.
int SheetCommand::run(const char* evening, const char* path)
{
    const bool last = std::strcmp(evening, "last") == 0;
    // An empty id is an error only without "last", whose number is looked up once the journal is
    // open.
    const std::optional<std::int64_t> id = last ? std::nullopt : eveningId(evening);
    if (!last && !id) {
        say(QStringLiteral("--sheet: „%1“ ist kein Abend (eine Nummer ab 1 oder last)").arg(QString::fromUtf8(evening)));
        return 2;
    }
    const std::filesystem::path folder = DataDirectory::defaultFolder();
    if (folder.empty()) {
        JournalFailure none;
        none.operation = JournalFailure::Operation::NoDataFolder;
        say(JournalMessage::german(none) + QLatin1Char('.'));
        return 1;
    }
    EveningJournal::Opened opened = EveningJournal::open(folder, EveningJournal::Mode::ReadOnly);
    if (!opened.journal) {
        say(JournalMessage::german(opened.failure) + QLatin1Char('.'));
        return 1;
    }
    try {
        EveningJournal& journal = *opened.journal;
        const std::optional<std::int64_t> chosen = last ? journal.lastEvening() : id;
        // An empty journal, which has no last evening, and an unknown number both end here with no
        // info; the messages below tell them apart.
        const std::optional<EveningInfo> info = chosen ? journal.info(*chosen) : std::nullopt;
        if (!info) {
            if (last) {
                say(QStringLiteral("In %1 ist noch kein Abend aufgezeichnet.").arg(quoted(journal.file())));
            } else {
                say(QStringLiteral("In %1 gibt es keinen Abend %2.").arg(quoted(journal.file()), QString::fromUtf8(evening)));
            }
            return 1;
        }
        EveningSheet made = EveningSheet::of(*info, journal.actions(info->id));
        // Set before `made` is moved into the sheet, which is const from then on.
        made.running = journal.statusOf(*info) == EveningStatus::Open;
        const PermanenceSheet sheet(std::move(made));
        const QString failure = sheet.writePdf(QString::fromUtf8(path));
        if (!failure.isEmpty()) {
            say(failure + QLatin1Char('.'));
            return 1;
        }
    } catch (const JournalError& error) {
        say(JournalMessage::german(error.failure()) + QLatin1Char('.'));
        return 1;
    }
    return 0;
}

}  // namespace tavolix
