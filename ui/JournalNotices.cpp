// SPDX-License-Identifier: GPL-3.0-or-later
#include "JournalNotices.h"

#include <QMessageBox>

#include "ErrorBox.h"
#include "GermanText.h"
#include "JournalMessage.h"
#include "PathText.h"
#include "stats/EveningLimits.h"

namespace tavolix {

namespace {

// Shows one modal warning and returns once the player has closed it. Each public method here
// builds its German text and hands it over together with the object name of its box.
void warn(QWidget* parent, const QString& name, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, ErrorBox::Title, text, QMessageBox::Ok, parent);
    box.setObjectName(name);
    // Plain text keeps Qt from reading a file name or message that contains markup characters as
    // HTML.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace

void JournalNotices::damagedFileInUse(QWidget* parent, const std::filesystem::path& file)
{
    warn(parent, QStringLiteral("JournalBox"),
         QStringLiteral("Die Datei der Abende „%1“ ist beschädigt. Ein anderes Tavolix zeichnet gerade darin auf, "
                        "darum bleibt sie, wo sie ist, und dieser Abend wird ebenfalls darin aufgezeichnet. Sobald "
                        "kein anderes Tavolix mehr läuft, legt der nächste Start sie beiseite und beginnt eine neue "
                        "Datei.")
             .arg(PathText::shown(file)));
}

void JournalNotices::damageFoundAfterStart(QWidget* parent, const std::filesystem::path& file)
{
    warn(parent, QStringLiteral("JournalBox"),
         QStringLiteral("Die Datei der Abende „%1“ ist beschädigt; das hat die Prüfung nach dem Start ergeben. Damit "
                        "nichts verloren geht, wird dieser Abend weiter darin aufgezeichnet. Der nächste Start, bei "
                        "dem kein anderes Tavolix läuft, legt sie unverändert beiseite, mit allen Abenden darin, und "
                        "beginnt eine neue Datei.")
             .arg(PathText::shown(file)));
}

void JournalNotices::lastEveningUnchecked(QWidget* parent, const JournalFailure& problem)
{
    // german() gives its sentence without a final period, so the period after %1 closes it before
    // the next sentence begins.
    warn(parent, QStringLiteral("JournalBox"),
         QStringLiteral("Ob der letzte Abend beendet wurde, lässt sich nicht prüfen: %1. Tavolix beginnt einen neuen "
                        "Abend.")
             .arg(JournalMessage::german(problem)));
}

void JournalNotices::limitsIgnored(QWidget* parent)
{
    // The upper bound comes from EveningLimits::Largest, so the range named to the player follows
    // the constant.
    warn(parent, QStringLiteral("LimitsBox"),
         QStringLiteral("Eine gespeicherte Grenze dieses Abends ist keine ganze Zahl von 1 bis %1 und wird nicht "
                        "beachtet. Unter „Datei“ → „5. Limits“ können Sie die Grenzen neu setzen.")
             .arg(GermanText::whole(EveningLimits::Largest)));
}

}  // namespace tavolix
