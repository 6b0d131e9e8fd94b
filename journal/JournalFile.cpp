// SPDX-License-Identifier: GPL-3.0-or-later
#include "JournalFile.h"

#include <cctype>
#include <cstring>
#include <ctime>
#include <sqlite3.h>
#include <system_error>

#include "JournalError.h"
#include "SqliteError.h"
#include "platform/CalendarTime.h"
#include "platform/PrivateFile.h"
#include "platform/Utf8Path.h"

namespace tavolix {

namespace {

// A coup must never wait noticeably for another program's write.
constexpr int BusyTimeoutMs = 250;

// The errno value of a failed call of std::filesystem, on either system.
int errnoOf(const std::error_code& error)
{
    // On Windows the code holds a system error number, not an errno. The default condition maps
    // the known ones to the generic category, whose values are errno's, as strerror expects.
    return error.default_error_condition().value();
}

// Finds a free name for keepDamaged. A name counts as taken when only a -wal of it is left, since
// the rename of the -wal could replace that one. Each try starts from base, so the numbers do not
// pile up: "-2", then "-3", not "-2-3".
std::filesystem::path damagedName(const std::filesystem::path& file)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Stays as it is when the local time cannot be told, so the damaged file still gets a name.
    char stamp[32] = "unbekannt";
    if (CalendarTime::local(now, local)) {
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    }
    const std::filesystem::path base = JournalFile::withSuffix(file, std::string(".damaged-") + stamp);
    std::filesystem::path name = base;
    for (int n = 2; JournalFile::exists(name) || JournalFile::exists(JournalFile::withSuffix(name, "-wal")); ++n) {
        name = JournalFile::withSuffix(base, "-" + std::to_string(n));
    }
    return name;
}

}  // namespace

void JournalFile::Closer::operator()(sqlite3* db) const
{
    // With statements still unfinalized, close_v2 puts off the closing until they are gone, where
    // sqlite3_close would refuse with SQLITE_BUSY and leave the connection open.
    sqlite3_close_v2(db);
}

std::filesystem::path JournalFile::withSuffix(const std::filesystem::path& file, const std::string& suffix)
{
    return Utf8Path::toPath(Utf8Path::text(file) + suffix);
}

bool JournalFile::exists(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

JournalFile::Database JournalFile::open(const std::string& name, int flags)
{
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    // SQLite usually hands out a connection even when opening fails. Owning it before rc is looked
    // at closes it on the throw, yet keeps it alive while the error text is read from it.
    Database db(raw);
    if (rc != SQLITE_OK) {
        JournalFailure failure{JournalFailure::Operation::OpenFile, name,
                               raw != nullptr ? sqlite3_system_errno(raw) : 0};
        throw JournalError("cannot open " + name + ": " + SqliteError::english(raw, rc), std::move(failure));
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, BusyTimeoutMs);
    return db;
}

JournalFile::Database JournalFile::openForReading(const std::filesystem::path& file)
{
    const std::string name = Utf8Path::text(file);
    // A -wal can hold committed pages that the main file lacks, and an immutable open would ignore
    // them. Either file beside it therefore rules that way out.
    if (exists(withSuffix(file, "-wal")) || exists(withSuffix(file, "-shm"))) {
        return open(name, SQLITE_OPEN_READONLY);
    }
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    // Percent-encodes the UTF-8 bytes, as a '?', '#' or '%' in a folder name would otherwise be
    // read as URI syntax. A space (0x20) becomes "%20". The unsigned char keeps bytes above 127
    // valid for isalnum and as indexes into Hex.
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += c;
        } else {
            uri += '%';
            uri += Hex[u >> 4];
            uri += Hex[u & 15];
        }
    }
    uri += "?immutable=1";
    return open(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
}

std::optional<std::string> JournalFile::damage(sqlite3* db)
{
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr);
    std::string verdict;
    if (rc == SQLITE_OK) {
        // An undamaged file gives the single row "ok", a damaged one a row for each problem. Only
        // the first is kept, but the loop runs on so that rc ends as SQLITE_DONE or a real error.
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            const auto* row = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            if (row != nullptr && std::strcmp(row, "ok") != 0 && verdict.empty()) {
                verdict = row;
            }
        }
    }
    sqlite3_finalize(statement);
    // Extended codes carry the primary one in their low byte: SQLITE_CORRUPT_VTAB, 267, gives 11,
    // SQLITE_CORRUPT. Comparing rc itself would miss such variants and throw instead of returning
    // a verdict.
    const int primary = rc & 0xff;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) {
        return SqliteError::english(db, rc);
    }
    if (rc != SQLITE_DONE) {
        throw SqliteError::from(db, rc);
    }
    if (!verdict.empty()) {
        return "failed the quick check: " + verdict;
    }
    return std::nullopt;
}

std::filesystem::path JournalFile::keepDamaged(const std::filesystem::path& file)
{
    const std::filesystem::path kept = damagedName(file);
    std::error_code error;
    std::filesystem::rename(file, kept, error);
    if (error) {
        throw JournalError(JournalFailure::Operation::Rename, file, errnoOf(error));
    }
    // SQLite finds these by the database's name, so they must follow it to the new one; a -wal
    // left behind would lie beside the next file created here. When one of these renames fails,
    // the main file has already moved.
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::filesystem::path from = withSuffix(file, suffix);
        if (exists(from)) {
            std::filesystem::rename(from, withSuffix(kept, suffix), error);
            if (error) {
                throw JournalError(JournalFailure::Operation::Rename, from, errnoOf(error));
            }
        }
    }
    return kept;
}

void JournalFile::create(const std::filesystem::path& file)
{
    int error = 0;
    switch (PrivateFile::create(file, error)) {
    case PrivateFile::Result::Created:
    // A file already there counts as success, so callers need not look first.
    case PrivateFile::Result::Exists:
        return;
    case PrivateFile::Result::CreateFailed:
        throw JournalError(JournalFailure::Operation::CreateFile, file, error);
    case PrivateFile::Result::PermissionsFailed:
        throw JournalError(JournalFailure::Operation::SetPermissions, file, error);
    }
}

}  // namespace tavolix
