// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QCoreApplication;

namespace tavolix {

// Qt's own texts in German: the standard buttons, the entry field's context
// menu ("&Rückgängig", "&Kopieren", ...) and the key names shown beside menu
// entries ("Strg+Z"). The whole window speaks German, so this does not follow
// the desktop's language.
class QtTranslations {
public:
    // Makes German the default locale and installs Qt's German catalogue
    // (qtbase_de.qm from Qt's translations folder) into `app`; the translator
    // lives as long as `app`. Calling it again changes nothing. Returns false
    // when the catalogue is missing: Qt's texts then stay English.
    static bool install(QCoreApplication& app);

    // The folder where Qt's catalogues are looked for: Qt's own, or the
    // program's resources where the catalogue is built in (Windows).
    static QString directory();
};

}  // namespace tavolix
