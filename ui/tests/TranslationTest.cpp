// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts in the German window: the key names beside the menu
// entries and the entry field's context menu.

#include <memory>

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QTest>
#include <QTranslator>

#include "MainWindowFixture.h"
#include "QtTranslations.h"
#include "TForm1.h"
#include "WindowProbe.h"

using namespace tavolix;

class TranslationTest : public MainWindowFixture {
    Q_OBJECT

private Q_SLOTS:
    // The fixture prepared the application as main() does, so this is the
    // second call: it finds the catalogue and keeps the one translator.
    void catalogueInstalledOnce()
    {
        QVERIFY2(QtTranslations::install(*qApp),
                 qPrintable(QStringLiteral("qtbase_de.qm not found in %1 (package qt6-translations-l10n)")
                                .arg(QtTranslations::directory())));
        QCOMPARE(qApp->findChildren<QTranslator*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    }

    void menuShowsGermanKeyNames()
    {
        const auto* undo = WindowProbe::child<QAction>(form_.get(), "LetzteEingabezuruecknehmen1");
        QCOMPARE(undo->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Strg+Z"));
        QCOMPARE(QLocale().language(), QLocale::German);
    }

    void entryFieldContextMenuIsGerman()
    {
        auto* edit1 = WindowProbe::child<QLineEdit>(form_.get(), "Edit1");
        std::unique_ptr<QMenu> menu(edit1->createStandardContextMenu());
        QStringList items;
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator()) {
                items << action->text();
            }
        }
        QCOMPARE(items, QStringList({
                            QStringLiteral("&Rückgängig\tStrg+Z"),
                            QStringLiteral("Wieder&herstellen\tStrg+Y"),
                            QStringLiteral("&Ausschneiden\tStrg+X"),
                            QStringLiteral("&Kopieren\tStrg+C"),
                            QStringLiteral("Einf&ügen\tStrg+V"),
                            QStringLiteral("Löschen"),
                            QStringLiteral("Alles auswählen\tStrg+A"),
                        }));
    }
};

QTEST_MAIN(TranslationTest)
#include "TranslationTest.moc"
