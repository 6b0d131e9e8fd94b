// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "ModalDriver.h"
#include "PushButton.h"
#include "SimulationWindow.h"
#include "StatisticsWindow.h"
#include "TForm2.h"
#include "TForm4.h"
#include "TForm1.h"
#include "TableWindows.h"
#include "WindowProbe.h"
#include "journal/DataDirectory.h"
#include "journal/EveningJournal.h"

namespace tavolix {

// Several tables open at once in one program: each plays, takes back, ends
// and records its own evening; they share the simulation.
class TablesTest : public QObject {
    Q_OBJECT

private:
    // Types a number into the table's entry field and confirms it, as the
    // player does at that window.
    static void enter(TForm1* table, const char* number)
    {
        auto* edit = WindowProbe::child<QWidget>(table, "Edit1");
        QTest::keyClicks(edit, QString::fromLatin1(number));
        QTest::keyClick(edit, Qt::Key_Return);
    }

    static std::vector<Number> numbers(const TForm1* table)
    {
        std::vector<Number> played;
        for (const GameSession::Coup& coup : table->session().coups()) {
            played.push_back(coup.number);
        }
        return played;
    }

    // "Beenden" confirmed with the dialog's "Beenden" (not a key
    // to whatever has the focus: a slow run may not have put it there yet).
    static void quit(TForm1* table)
    {
        ModalDriver::onNext("tavolix::TForm4",
                            [](QWidget* dialog) {
                                QTest::mouseClick(WindowProbe::child<QPushButton>(dialog, "Button1"), Qt::LeftButton);
                            });
        WindowProbe::child<QAction>(table, "Beenden1")->trigger();
    }

private Q_SLOTS:
    void initTestCase()
    {
        WindowProbe::prepareApplication();
    }

    void twoTablesPlayAndEndApart()
    {
        TableWindows tables;
        QSignalSpy allClosed(&tables, &TableWindows::allClosed);
        QPointer<TForm1> first = tables.open();
        first->show();
        QVERIFY(QTest::qWaitForWindowActive(first));

        QAction* newTable = WindowProbe::child<QAction>(first.data(), "NeuerTisch1");
        QCOMPARE(newTable->text(), QStringLiteral("7. Neuer Tisch"));
        QCOMPARE(newTable->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
        newTable->trigger();
        QCOMPARE(tables.tables().size(), std::size_t{2});
        QPointer<TForm1> second = tables.tables().back();
        QVERIFY(QTest::qWaitForWindowExposed(second));

        QCOMPARE(first->windowTitle(), TForm1::Caption);
        QCOMPARE(second->windowTitle(), QStringLiteral("Tisch 2 \u2013 ") + TForm1::Caption);
        QVERIFY(!first->frameGeometry().intersects(second->frameGeometry()));
        // While both are open, each table's windows and dialogs name it.
        const auto statisticsOf = [](TForm1* table) {
            WindowProbe::child<QAction>(table, "Statistik1")->trigger();
            return table->findChild<StatisticsWindow*>();
        };
        QCOMPARE(statisticsOf(first)->windowTitle(), QStringLiteral("Tavolix \u2013 Statistik \u2013 Tisch 1"));
        QCOMPARE(statisticsOf(second)->windowTitle(), QStringLiteral("Tavolix \u2013 Statistik \u2013 Tisch 2"));
        QCOMPARE(second->findChild<TForm2*>()->windowTitle(), QStringLiteral("Anfangssaldo \u2013 Tisch 2"));
        // The quit question names its table in its text too, which a title
        // bar as narrow as its own cuts: within the designed width.
        for (TForm1* table : {first.data(), second.data()}) {
            auto* question = table->findChild<TForm4*>();
            const QString name = QStringLiteral("Tisch %1").arg(table->number());
            QCOMPARE(question->windowTitle(), QStringLiteral("Beenden? \u2013 ") + name);
            auto* label = WindowProbe::child<QLabel>(question, "Label1");
            QCOMPARE(label->text(), name + QStringLiteral(" beenden?"));
            QVERIFY(question->rect().contains(label->geometry()));
        }

        // Numbers typed alternately: each table shows its own.
        const char* atFirst[] = {"5", "17", "32", "5", "0", "26"};
        const char* atSecond[] = {"12", "12", "3", "35", "19", "8"};
        for (std::size_t i = 0; i < std::size(atFirst); ++i) {
            enter(first, atFirst[i]);
            enter(second, atSecond[i]);
        }
        QCOMPARE(numbers(first), (std::vector<Number>{5, 17, 32, 5, 0, 26}));
        QCOMPARE(numbers(second), (std::vector<Number>{12, 12, 3, 35, 19, 8}));
        QCOMPARE(WindowProbe::column(first).first(), QStringLiteral("26"));
        QCOMPARE(WindowProbe::column(second).first(), QStringLiteral("8"));

        // An undo takes back this table's last number only; its start
        // balance is its own.
        WindowProbe::child<QAction>(second.data(), "LetzteEingabezuruecknehmen1")->trigger();
        QCOMPARE(WindowProbe::child<QLineEdit>(second.data(), "Edit1")->text(), QStringLiteral("8"));
        QCOMPARE(numbers(first).size(), std::size_t{6});
        QCOMPARE(WindowProbe::column(first).first(), QStringLiteral("26"));
        QCOMPARE(WindowProbe::column(second).first(), QStringLiteral("19"));

        // One simulation for the program.
        WindowProbe::child<QAction>(first.data(), "Simulation1")->trigger();
        WindowProbe::child<QAction>(second.data(), "Simulation1")->trigger();
        int simulations = 0;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            simulations += qobject_cast<SimulationWindow*>(window) != nullptr ? 1 : 0;
        }
        QCOMPARE(simulations, 1);

        // "Beenden" at the second table: the first plays on.
        quit(second);
        QTRY_VERIFY(second.isNull());
        QCOMPARE(tables.tables(), std::vector<TForm1*>{first.data()});
        QVERIFY(first->isVisible());
        QCOMPARE(allClosed.count(), 0);
        QCOMPARE(statisticsOf(first)->windowTitle(), QStringLiteral("Tavolix \u2013 Statistik"));
        QCOMPARE(first->findChild<TForm2*>()->windowTitle(), QStringLiteral("Anfangssaldo"));
        QCOMPARE(first->findChild<TForm4*>()->windowTitle(), QStringLiteral("Beenden?"));
        QCOMPARE(WindowProbe::text(first->findChild<TForm4*>(), "Label1"), QStringLiteral("Wirklich Beenden?"));
        enter(first, "4");
        QCOMPARE(numbers(first).size(), std::size_t{7});

        // A new table takes the number that is free again.
        newTable->trigger();
        QPointer<TForm1> third = tables.tables().back();
        QCOMPARE(third->windowTitle(), QStringLiteral("Tisch 2 \u2013 ") + TForm1::Caption);
        QVERIFY(third->session().coups().empty());
        third->close();
        QTRY_VERIFY(third.isNull());

        quit(first);
        QTRY_VERIFY(first.isNull());
        QCOMPARE(allClosed.count(), 1);

        // Each table where something was played recorded an evening of its
        // own, and ended it; the third, where nothing was, left none.
        EveningJournal::Opened opened =
            EveningJournal::open(DataDirectory::defaultFolder(), EveningJournal::Mode::ReadOnly);
        QVERIFY(opened.journal);
        std::vector<std::uint64_t> coups;
        for (const EveningSummary& evening : opened.journal->list()) {
            QCOMPARE(evening.status, EveningStatus::Ended);
            coups.push_back(evening.figures.coups);
        }
        std::sort(coups.begin(), coups.end());
        QCOMPARE(coups, (std::vector<std::uint64_t>{5, 7}));
    }

    // The program ends with three tables open: every one of them is closed
    // and its evening ended, none left behind.
    void theEndEndsTheEveningOfEveryTable()
    {
        std::vector<QPointer<TForm1>> open;
        {
            TableWindows tables;
            for (const char* number : {"3", "14", "27"}) {
                open.emplace_back(tables.open());
                open.back()->show();
                QVERIFY(QTest::qWaitForWindowExposed(open.back()));
                enter(open.back(), number);
            }
        }
        for (const QPointer<TForm1>& table : open) {
            QVERIFY(table.isNull());
        }
        EveningJournal::Opened opened =
            EveningJournal::open(DataDirectory::defaultFolder(), EveningJournal::Mode::ReadOnly);
        QVERIFY(opened.journal);
        for (const EveningSummary& evening : opened.journal->list()) {
            QCOMPARE(evening.status, EveningStatus::Ended);
        }
    }

    // Two programs on one journal (the zip's and the installed one), each
    // with one table: the second plays at "Tisch 2", its window and its
    // dialogs say so, and so does the evening it records.
    void aSecondProgramPlaysAtATableOfItsOwn()
    {
        TableWindows zip;
        TableWindows installed;
        QPointer<TForm1> one = zip.open();
        QPointer<TForm1> two = installed.open();
        QCOMPARE(one->windowTitle(), TForm1::Caption);
        QCOMPARE(two->windowTitle(), QStringLiteral("Tisch 2 \u2013 ") + TForm1::Caption);
        QCOMPARE(one->findChild<TForm2*>()->windowTitle(), QStringLiteral("Anfangssaldo"));
        QCOMPARE(two->findChild<TForm2*>()->windowTitle(), QStringLiteral("Anfangssaldo \u2013 Tisch 2"));
        two->show();
        QVERIFY(QTest::qWaitForWindowExposed(two));
        enter(two, "9");
        const std::optional<std::int64_t> evening = two->table().recorder().evening();
        QVERIFY(evening);
        EveningJournal::Opened opened =
            EveningJournal::open(DataDirectory::defaultFolder(), EveningJournal::Mode::ReadOnly);
        QVERIFY(opened.journal);
        QCOMPARE(opened.journal->info(*evening)->table, 2);
    }
};

}  // namespace tavolix

QTEST_MAIN(tavolix::TablesTest)
#include "TablesTest.moc"
