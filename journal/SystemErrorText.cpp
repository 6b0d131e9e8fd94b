// SPDX-License-Identifier: GPL-3.0-or-later
#include "SystemErrorText.h"

#include <cerrno>

namespace tavolix {

std::string SystemErrorText::german(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
        return "Auf dem Datenträger ist kein Platz mehr";
#ifdef EDQUOT
    // Not every platform defines EDQUOT, so the case exists only where the header has it.
    case EDQUOT:
        return "Der Speicherplatz, der Ihnen auf dem Datenträger zusteht, ist aufgebraucht";
#endif
    // The system tells missing access rights from an operation it does not permit; the player
    // reads one text for both.
    case EACCES:
    case EPERM:
        return "Keine Berechtigung";
    case EROFS:
        return "Der Datenträger ist schreibgeschützt";
    case ENOENT:
        return "Die Datei oder der Ordner existiert nicht";
    case ENOTDIR:
        return "Ein Teil des Pfads ist eine Datei, kein Ordner";
    case EISDIR:
        return "Das ist ein Ordner, keine Datei";
    case EEXIST:
        return "Dort liegt schon eine Datei";
    case ENAMETOOLONG:
        return "Der Name ist zu lang";
    // A symbolic link opened with O_NOFOLLOW gives this error, as does a chain of links that is
    // too long.
    case ELOOP:
        return "Der Pfad enthält eine Verknüpfung, der nicht gefolgt wird";
    case EIO:
        return "Ein-/Ausgabefehler des Datenträgers";
    // EMFILE is the limit of this process, ENFILE that of the whole system.
    case EMFILE:
    case ENFILE:
        return "Zu viele offene Dateien";
    case ENOMEM:
        return "Nicht genug Arbeitsspeicher";
    case EBUSY:
    case ETXTBSY:
        return "Die Datei ist von einem anderen Programm geöffnet";
    case EINVAL:
        return "Ungültiger Aufruf";
    case EFBIG:
        return "Die Datei ist zu groß";
    default:
        // Zero has no case of its own either and gives "Systemfehler 0".
        return "Systemfehler " + std::to_string(errorNumber);
    }
}

}  // namespace tavolix
