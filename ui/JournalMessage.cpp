// SPDX-License-Identifier: GPL-3.0-or-later
#include "JournalMessage.h"

#include <cerrno>

#include <QDir>
#include <QFileInfo>

#include "PathText.h"
#include "journal/SystemErrorText.h"
#include "platform/WholeFile.h"

namespace tavolix {

namespace {

QString quoted(const std::filesystem::path& path)
{
    return QStringLiteral("„%1“").arg(PathText::shown(path));
}

// What the player can do about an error of the system, or nothing.
QString remedy(int errorNumber, const std::filesystem::path& path)
{
    switch (errorNumber) {
    case ENOSPC:
#ifdef EDQUOT
    // Not every system defines this code, hence the #ifdef around a case that shares the advice
    // for a full disk.
    case EDQUOT:
#endif
        return QStringLiteral("Bitte schaffen Sie Platz auf dem Datenträger.");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("Bitte prüfen Sie, ob Sie in %1 schreiben dürfen.")
            .arg(quoted(path.parent_path().empty() ? path : path.parent_path()));
    // Something other than the expected folder already occupies the name, so freeing the name is
    // what helps.
    case ENOTDIR:
    case EEXIST:
        return QStringLiteral("Bitte entfernen oder verschieben Sie die Datei, die dort im Weg ist.");
    default:
        // An empty text means there is no advice, and because() then leaves the second sentence
        // out.
        return {};
    }
}

// Joins what failed, the system's reason and the advice. Error number 0 means the system gave no
// reason, so `what` stands alone.
QString because(const QString& what, int errorNumber, const std::filesystem::path& path)
{
    if (errorNumber == 0) {
        return what;
    }
    QString text = what + QStringLiteral(": ") + QString::fromStdString(SystemErrorText::german(errorNumber));
    const QString todo = remedy(errorNumber, path);
    // Messages from here end without a full stop, while the texts from remedy() have one;
    // chopped(1) takes it off. A new remedy must also end with a full stop, or it would lose its
    // last letter.
    return todo.isEmpty() ? text : text + QStringLiteral(". ") + todo.chopped(1);
}

}  // namespace

QString JournalMessage::german(const JournalFailure& failure)
{
    using Operation = JournalFailure::Operation;
    const std::filesystem::path& path = failure.path;
    const int error = failure.errorNumber;
    switch (failure.operation) {
    case Operation::NoDataFolder:
        return QStringLiteral("Es gibt keinen Ordner für die Daten, weil weder XDG_DATA_HOME noch HOME gesetzt ist. "
                              "Bitte starten Sie Tavolix mit einer dieser Umgebungsvariablen");
    case Operation::CreateFolder:
        return because(QStringLiteral("Der Ordner %1 kann nicht angelegt werden").arg(quoted(path)), error, path);
    case Operation::SetPermissions:
        return because(QStringLiteral("Die Zugriffsrechte von %1 können nicht gesetzt werden").arg(quoted(path)), error,
                       path);
    case Operation::CreateFile:
        return because(QStringLiteral("Die Datei %1 kann nicht angelegt werden").arg(quoted(path)), error, path);
    case Operation::OpenFile:
        return because(QStringLiteral("Die Datei %1 kann nicht geöffnet werden").arg(quoted(path)), error, path);
    case Operation::ReadWrite:
        return because(QStringLiteral("Die Datei %1 kann nicht gelesen oder geschrieben werden").arg(quoted(path)),
                       error, path);
    case Operation::OpenLock:
        return because(QStringLiteral("Die Sperrdatei %1 kann nicht geöffnet werden").arg(quoted(path)), error, path);
    case Operation::NotARegularFile:
        return QStringLiteral("%1 ist keine gewöhnliche Datei, Tavolix braucht dort aber eine als Sperrdatei. Bitte "
                              "entfernen Sie sie, solange Tavolix nicht läuft")
            .arg(quoted(path));
    case Operation::Lock:
        return because(QStringLiteral("Die Sperrdatei %1 kann nicht gesperrt werden").arg(quoted(path)), error, path);
    case Operation::Rename:
        return because(QStringLiteral("Die beschädigte Datei %1 kann nicht beiseitegelegt werden").arg(quoted(path)),
                       error, path);
    case Operation::Busy:
        return QStringLiteral("Die Datei %1 ist gerade von einem anderen Programm gesperrt").arg(quoted(path));
    case Operation::Damaged:
        return QStringLiteral("Die Datei %1 ist beschädigt").arg(quoted(path));
    case Operation::NewerVersion:
        return QStringLiteral("Die Datei %1 stammt von einer neueren Version von Tavolix und bleibt unverändert. Bitte "
                              "verwenden Sie diese neuere Version")
            .arg(quoted(path));
    case Operation::ReadOnlyFolder:
        return QStringLiteral("In den Ordner %1 kann nicht geschrieben werden (etwa ein schreibgeschützter "
                              "Datenträger): Die Abende darin lassen sich ansehen und exportieren, aber nichts Neues "
                              "wird aufgezeichnet")
            .arg(quoted(path));
    case Operation::Other:
        break;
    }
    if (!path.empty()) {
        return because(QStringLiteral("Die Datei %1 kann nicht verwendet werden").arg(quoted(path)), error, path);
    }
    return QStringLiteral("Ein unerwarteter Fehler ist aufgetreten");
}

// An empty result means the file was written, so callers can test the returned text alone.
QString JournalMessage::writeChosenFile(const QString& path, std::string_view bytes)
{
    const int error = WholeFile::write(path.toStdString(), bytes);
    return error == 0 ? QString() : fileNotWritten(path, error);
}

// Looks at the file system after the failed write to find a cause the player can act on, and falls
// back to the system's own text for errorNumber. The order of the checks matters: a missing folder
// is also not writable, so testing permissions first would report the wrong cause.
QString JournalMessage::fileNotWritten(const QString& path, int errorNumber)
{
    const QString what = QStringLiteral("„%1“ kann nicht geschrieben werden").arg(QDir::toNativeSeparators(path));
    const QFileInfo info(path);
    // absolutePath() resolves a bare name against the current folder, so there is a folder to
    // examine even for "a.csv".
    const QFileInfo folder(info.absolutePath());
    if (!folder.exists()) {
        // arg() applies only to the literal, not to the joined text, so a "%1" within the path in
        // `what` stays untouched.
        return what + QStringLiteral(": Der Ordner „%1“ existiert nicht").arg(QDir::toNativeSeparators(folder.absoluteFilePath()));
    }
    if (!folder.isDir()) {
        return what + QStringLiteral(": „%1“ ist kein Ordner").arg(QDir::toNativeSeparators(folder.absoluteFilePath()));
    }
    if (info.isDir()) {
        return what + QStringLiteral(": Dort liegt ein Ordner dieses Namens. Bitte wählen Sie einen anderen Namen");
    }
    // A file that does not exist yet counts as not writable, so its own permission is asked only
    // if it exists; for a new file the folder decides.
    if (!folder.isWritable() || (info.exists() && !info.isWritable())) {
        return what + QStringLiteral(": Keine Berechtigung. Bitte wählen Sie einen anderen Ordner");
    }
    if (errorNumber == EBUSY) {
        return what + QStringLiteral(": Die Datei ist von einem anderen Programm geöffnet (etwa Excel). Bitte "
                                     "schließen Sie sie dort, oder wählen Sie einen anderen Namen");
    }
    return what + QStringLiteral(": ") + QString::fromStdString(SystemErrorText::german(errorNumber));
}

}  // namespace tavolix
