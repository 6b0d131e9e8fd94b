// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tavolix {

namespace {
// The object name by which install() recognises the translator of an earlier call among the
// children of `app`.
const QString TranslatorName = QStringLiteral("tavolix-qt-translations");
}  // namespace

QString QtTranslations::directory()
{
#ifdef TAVOLIX_QT_TRANSLATIONS
    // Built into the program, where Qt has no translations folder of its own.
    return QStringLiteral(TAVOLIX_QT_TRANSLATIONS);
#else
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#endif
}

bool QtTranslations::install(QCoreApplication& app)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    // Set before the catalogue is looked for, so numbers and dates are German even when loading
    // fails.
    QLocale::setDefault(german);

    if (app.findChild<QTranslator*>(TranslatorName, Qt::FindDirectChildrenOnly) != nullptr) {
        return true;
    }
    auto* translator = new QTranslator(&app);
    translator->setObjectName(TranslatorName);
    if (!translator->load(german, QStringLiteral("qtbase"), QStringLiteral("_"), directory())) {
        // Deleting it also takes it out of the children of `app`, so a later call tries to load
        // again.
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

}  // namespace tavolix
